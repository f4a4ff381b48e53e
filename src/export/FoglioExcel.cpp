#include "export/FoglioExcel.h"

#include "data/Scheda.h"
#include "platform/Cp1252.h"

#include <QIODevice>

namespace esportazione {
namespace {

// Everything before the heading row, fragment by fragment.
constexpr const char* kTesta[] = {
    R"(<html xmlns:o="urn:schemas-microsoft-com:office:office" xmlns:x="urn:schemas-microsoft-com:office:excel" xmlns="http://www.w3.org/TR/REC-html40">)",
    "<head>",
    R"(<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">)",
    "<!--[if gte mso 9]><xml>",
    "<x:ExcelWorkbook>",
    "<x:ExcelWorksheets>",
    "<x:ExcelWorksheet>",
    "<x:Name>Diario Pesalibro</x:Name>",
    "<x:WorksheetOptions>",
    "<x:Selected/>",
    "<x:Panes>",
    "<x:Pane>",
    "<x:Number>1</x:Number>",
    "<x:ActiveRow>3</x:ActiveRow>",
    "</x:Pane>",
    "</x:Panes>",
    "<x:ProtectContents>False</x:ProtectContents>",
    "<x:ProtectObjects>False</x:ProtectObjects>",
    "<x:ProtectScenarios>False</x:ProtectScenarios>",
    "</x:WorksheetOptions>",
    "</x:ExcelWorksheet>",
    "</x:ExcelWorksheets>",
    "</x:ExcelWorkbook>",
    "</xml><![endif]-->",
    "</head>",
    "<body>",
    "<table x:str>",
};

constexpr const char* kCodaTabella[] = {"</table>", "</body>", "</html>"};

constexpr const char* kApriIntestazione = R"(<td style="text-align: left; font-weight: bold;" width=)";
constexpr const char* kApriCella = R"(<td style="text-align: left;">)";

bool scrivi(QIODevice* out, const QByteArray& bytes)
{
    return out->write(bytes) == bytes.size();
}

bool scrivi(QIODevice* out, const char* fragment)
{
    const qint64 n = qint64(qstrlen(fragment));
    return out->write(fragment, n) == n;
}

QByteArray rigaIntestazione()
{
    QString row = QStringLiteral("<tr>");
    for (const Intestazione& h : intestazioni()) {
        row += QLatin1StringView(kApriIntestazione) + QString::number(h.larghezza) + QLatin1Char('>') + h.testo
            + QStringLiteral("</td>");
    }
    row += QStringLiteral("</tr>");
    return cp1252::encode(row);
}

// A cell's text into the row's bytes: trimmed, with &, < and > written as entities so that the
// spreadsheet shows the text as the user wrote it, each character as its code page 1252 byte.
void appendiCella(QByteArray& row, const QString& text)
{
    const QStringView t = Rifila(QStringView(text));
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = t[i];
        switch (ch.unicode()) {
        case '&':
            row += "&amp;";
            break;
        case '<':
            row += "&lt;";
            break;
        case '>':
            row += "&gt;";
            break;
        default:
            if (ch.isHighSurrogate() && i + 1 < n && t[i + 1].isLowSurrogate()) {
                row += '?';
                ++i;
            } else {
                row += char(cp1252::fromUnicode(ch.unicode()));
            }
        }
    }
}

} // namespace

const std::array<Intestazione, kColonne>& intestazioni()
{
    static const std::array<Intestazione, kColonne> headings = {{
        {250, QStringLiteral("Cognome e nome")},
        {120, QStringLiteral("Sesso")},
        {180, QStringLiteral("Data di nascita")},
        {180, QStringLiteral("Statura in cm")},
        {200, QStringLiteral("Recapito telefonico")},
        {180, QStringLiteral("Peso rilevato")},
        {180, QStringLiteral("Data rilevamento")},
        {180, QStringLiteral("Peso obiettivo")},
        {180, QStringLiteral("Differenza")},
        {400, QStringLiteral("Colazione")},
        {180, QStringLiteral("Kcal colazione")},
        {400, QStringLiteral("Spuntino")},
        {180, QStringLiteral("Kcal spuntino")},
        {400, QStringLiteral("Pranzo")},
        {180, QStringLiteral("Kcal pranzo")},
        {400, QStringLiteral("Merenda")},
        {180, QStringLiteral("Kcal merenda")},
        {400, QStringLiteral("Cena")},
        {180, QStringLiteral("Kcal cena")},
        {180, QStringLiteral("Totale kcal")},
        {400, QStringLiteral("Attività fisica praticata")},
        {180, QStringLiteral("Girovita")},
        {400, QStringLiteral("Note")},
    }};
    return headings;
}

bool ScriviFoglio(QIODevice* out, qsizetype righe, const std::function<QString(qsizetype, int)>& cella)
{
    for (const char* fragment : kTesta)
        if (!scrivi(out, fragment))
            return false;
    if (!scrivi(out, rigaIntestazione()))
        return false;

    // One write per row keeps the device calls few while a failure still stops at a row's edge.
    QByteArray row;
    for (qsizetype r = 0; r < righe; ++r) {
        row.clear();
        row += "<tr>";
        for (int c = 0; c < kColonne; ++c) {
            row += kApriCella;
            appendiCella(row, cella(r, c));
            row += "</td>";
        }
        row += "</tr>";
        if (!scrivi(out, row))
            return false;
    }

    for (const char* fragment : kCodaTabella)
        if (!scrivi(out, fragment))
            return false;
    return true;
}

bool ScriviFoglio(QIODevice* out, const QList<QStringList>& righe)
{
    return ScriviFoglio(out, righe.size(), [&righe](qsizetype r, int c) {
        const QStringList& row = righe.at(r);
        return c < row.size() ? row.at(c) : QString();
    });
}

} // namespace esportazione
