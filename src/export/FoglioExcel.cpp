#include "export/FoglioExcel.h"

#include "data/Scheda.h"
#include "platform/Cp1252.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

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

constexpr const char* kCodaTabella[] = { "</table>", "</body>", "</html>" };

constexpr const char* kApriIntestazione = R"(<td style="text-align: left; font-weight: bold;" width=)";

// What stands before the first cell of a row, between two cells, and after the last one.
constexpr char kInizioRiga[] = R"(<tr><td style="text-align: left;">)";
constexpr char kTraCelle[] = R"(</td><td style="text-align: left;">)";
constexpr char kFineRiga[] = "</td></tr>";
constexpr qsizetype kMarcatureRiga
    = qsizetype(sizeof kInizioRiga - 1 + (kColonne - 1) * (sizeof kTraCelle - 1) + sizeof kFineRiga - 1);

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

// Rows are gathered into blocks of about this size before they go to the device: few device
// calls, and a failure still stops the file at a row's edge.
constexpr qsizetype kBlocco = 256 * 1024;

// The longest form of one character in the file: "&amp;".
constexpr qsizetype kMassimoPerCarattere = 5;

// The part of the file not yet handed to the device; rows are encoded straight into it.
class Blocco
{
public:
    explicit Blocco(QIODevice* out)
        : m_out(out)
        , m_buffer(kBlocco, Qt::Uninitialized)
        , m_p(m_buffer.data())
    {
    }

    // Makes sure n more bytes fit, handing the block to the device first when they do not.
    bool riserva(qsizetype n)
    {
        if (libero() >= n)
            return true;
        if (!svuota())
            return false;
        if (libero() < n) {
            m_buffer.resize(n);
            m_p = m_buffer.data();
        }
        return true;
    }

    bool svuota()
    {
        const qint64 n = m_p - m_buffer.constData();
        m_p = m_buffer.data();
        return n == 0 || m_out->write(m_buffer.constData(), n) == n;
    }

    // A fixed piece of markup; its length is known when compiling, so the copy is a few moves.
    template <size_t N> void fisso(const char (&text)[N])
    {
        std::memcpy(m_p, text, N - 1);
        m_p += N - 1;
    }

    // A cell's text, trimmed, with &, < and > written as entities so that the spreadsheet shows
    // the text as the user wrote it, each character as its code page 1252 byte. Needs room for
    // kMassimoPerCarattere bytes a character.
    void cella(QStringView text)
    {
        const QStringView t = Rifila(text);
        const qsizetype n = t.size();
        const char16_t* src = t.utf16();
        char* p = m_p;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = src[i];
            if (c < 0x80) {
                switch (c) {
                case u'&':
                    std::memcpy(p, "&amp;", 5);
                    p += 5;
                    break;
                case u'<':
                    std::memcpy(p, "&lt;", 4);
                    p += 4;
                    break;
                case u'>':
                    std::memcpy(p, "&gt;", 4);
                    p += 4;
                    break;
                default:
                    *p++ = char(c);
                }
            } else if (c >= 0xA0 && c <= 0xFF) {
                *p++ = char(c); // Latin-1 and code page 1252 agree here
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
                *p++ = '?';
                ++i;
            } else {
                *p++ = char(cp1252::fromUnicode(c));
            }
        }
        m_p = p;
    }

private:
    qsizetype libero() const { return m_buffer.size() - (m_p - m_buffer.constData()); }

    QIODevice* m_out;
    QByteArray m_buffer;
    char* m_p;
};

} // namespace

const std::array<Colonna, kColonne>& colonne()
{
    static const std::array<Colonna, kColonne> columns = { {
        { Paziente, "colPaziente", nullptr, 250, 220, false },
        { Sesso, "colSesso", nullptr, 120, 80, true },
        { DataNasc, "colDataNasc", nullptr, 180, 140, false },
        { Statura, "colStatura", nullptr, 180, 140, false },
        { Recapito, "colRecapito", nullptr, 200, 180, true },
        { Peso, "colPeso", nullptr, 180, 140, false },
        { Data, "colData", nullptr, 180, 140, false },
        { Obiettivo, "colObiettivo", nullptr, 180, 140, false },
        { Differenza, "colDifferenza", nullptr, 180, 140, true },
        { Colazione_G1, "colColazione", nullptr, 400, 300, true },
        { ColKcal_G1, "colColKcal", "Kcal colazione", 180, 140, false },
        { Spuntino_G1, "colSpuntino", nullptr, 400, 300, true },
        { SpuKcal_G1, "colSpuKcal", "Kcal spuntino", 180, 140, true },
        { Pranzo_G1, "colPranzo", nullptr, 400, 300, false },
        { PraKcal_G1, "colPraKcal", "Kcal pranzo", 180, 140, true },
        { Merenda_G1, "colMerenda", nullptr, 400, 300, true },
        { MerKcal_G1, "colMerKcal", "Kcal merenda", 180, 140, true },
        { Cena_G1, "colCena", nullptr, 400, 300, true },
        { CenKcal_G1, "colCenKcal", "Kcal cena", 180, 140, true },
        { TotKcal_G1, "colTotKcal", "Totale kcal", 180, 140, false },
        { Attivita, "coAttivita", nullptr, 400, 300, true },
        { Girovita, "colGirovita", nullptr, 180, 140, true },
        { Note, "coNote", nullptr, 400, 300, true },
    } };
    return columns;
}

QString titoloColonna(int c)
{
    const Colonna& col = colonne()[size_t(c)];
    return col.titolo ? QString::fromUtf8(col.titolo) : titoloCampo(col.campo);
}

const std::array<Intestazione, kColonne>& intestazioni()
{
    static const std::array<Intestazione, kColonne> headings = [] {
        std::array<Intestazione, kColonne> h;
        for (int c = 0; c < kColonne; ++c)
            h[size_t(c)] = { colonne()[size_t(c)].larghezzaFile, titoloColonna(c) };
        return h;
    }();
    return headings;
}

bool ScriviFoglio(QIODevice* out, qsizetype righe, const std::function<void(qsizetype, CelleRiga&)>& riga)
{
    for (const char* fragment : kTesta)
        if (!scrivi(out, fragment))
            return false;
    if (!scrivi(out, rigaIntestazione()))
        return false;

    Blocco blocco(out);
    CelleRiga celle;
    for (qsizetype r = 0; r < righe; ++r) {
        celle.fill(QStringView());
        riga(r, celle);
        qsizetype caratteri = 0;
        for (QStringView text : celle)
            caratteri += text.size();
        if (!blocco.riserva(kMarcatureRiga + kMassimoPerCarattere * caratteri))
            return false;
        blocco.fisso(kInizioRiga);
        blocco.cella(celle[0]);
        for (int c = 1; c < kColonne; ++c) {
            blocco.fisso(kTraCelle);
            blocco.cella(celle[size_t(c)]);
        }
        blocco.fisso(kFineRiga);
    }
    if (!blocco.svuota())
        return false;

    for (const char* fragment : kCodaTabella)
        if (!scrivi(out, fragment))
            return false;
    return true;
}

bool ScriviFoglio(QIODevice* out, const QList<QStringList>& righe)
{
    return ScriviFoglio(out, righe.size(), [&righe](qsizetype r, CelleRiga& celle) {
        const QStringList& row = righe.at(r);
        for (int c = 0; c < kColonne && c < row.size(); ++c)
            celle[size_t(c)] = row.at(c);
    });
}

} // namespace esportazione
