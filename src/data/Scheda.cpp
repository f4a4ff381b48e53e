/*
 * Converts a diary sheet to and from its fixed-size record. The kCampi table gives each field's
 * capacity and the offset of its length byte. CodificaScheda writes each text into a zeroed buffer
 * as a length byte plus code page 1252 bytes. DecodificaScheda reads the fields back through
 * BytesCampo, which clamps and trims each one.
 */
#include "data/Scheda.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <cstring>

// Each field is a length byte followed by capacita bytes and starts where the one before ends:
// Paziente at 0 with 50 fills bytes 0..50, so Sesso starts at 51, and Sesso's 1 + 1 bytes put
// DataNasc at 53.
const std::array<CampoScheda, kNumeroCampi> kCampi = { {
    { "Paziente", 50, 0, TipoCampo::Testo, "Cognome e nome" },
    { "Sesso", 1, 51, TipoCampo::Sesso, "Sesso" },
    { "DataNasc", 10, 53, TipoCampo::Testo, "Data di nascita" },
    { "Statura", 3, 64, TipoCampo::NumeroIntero, "Statura in cm" },
    { "Recapito", 50, 68, TipoCampo::Testo, "Recapito telefonico" },
    { "Peso", 10, 119, TipoCampo::Peso, "Peso rilevato" },
    { "Data", 10, 130, TipoCampo::Data, "Data rilevamento" },
    { "Obiettivo", 10, 141, TipoCampo::Peso, "Peso obiettivo" },
    { "Differenza", 10, 152, TipoCampo::PesoCalcolato, "Differenza" },
    { "Colazione_G1", 250, 163, TipoCampo::Testo, "Colazione" },
    { "Spuntino_G1", 250, 414, TipoCampo::Testo, "Spuntino" },
    { "Pranzo_G1", 250, 665, TipoCampo::Testo, "Pranzo" },
    { "Merenda_G1", 250, 916, TipoCampo::Testo, "Merenda" },
    { "Cena_G1", 250, 1167, TipoCampo::Testo, "Cena" },
    { "ColProteine_G1", 12, 1418, TipoCampo::Testo, "Colazione, proteine" },
    { "SpuProteine_G1", 12, 1431, TipoCampo::Testo, "Spuntino, proteine" },
    { "PraProteine_G1", 12, 1444, TipoCampo::Testo, "Pranzo, proteine" },
    { "MerProteine_G1", 12, 1457, TipoCampo::Testo, "Merenda, proteine" },
    { "CenProteine_G1", 12, 1470, TipoCampo::Testo, "Cena, proteine" },
    { "ColGrassi_G1", 12, 1483, TipoCampo::Testo, "Colazione, grassi" },
    { "SpuGrassi_G1", 12, 1496, TipoCampo::Testo, "Spuntino, grassi" },
    { "PraGrassi_G1", 12, 1509, TipoCampo::Testo, "Pranzo, grassi" },
    { "MerGrassi_G1", 12, 1522, TipoCampo::Testo, "Merenda, grassi" },
    { "CenGrassi_G1", 12, 1535, TipoCampo::Testo, "Cena, grassi" },
    { "ColCarbo_G1", 12, 1548, TipoCampo::Testo, "Colazione, carboidrati" },
    { "SpuCarbo_G1", 12, 1561, TipoCampo::Testo, "Spuntino, carboidrati" },
    { "PraCarbo_G1", 12, 1574, TipoCampo::Testo, "Pranzo, carboidrati" },
    { "MerCarbo_G1", 12, 1587, TipoCampo::Testo, "Merenda, carboidrati" },
    { "CenCarbo_G1", 12, 1600, TipoCampo::Testo, "Cena, carboidrati" },
    { "ColKcal_G1", 8, 1613, TipoCampo::NumeroIntero, "Colazione, kcal" },
    { "SpuKcal_G1", 8, 1622, TipoCampo::NumeroIntero, "Spuntino, kcal" },
    { "PraKcal_G1", 8, 1631, TipoCampo::NumeroIntero, "Pranzo, kcal" },
    { "MerKcal_G1", 8, 1640, TipoCampo::NumeroIntero, "Merenda, kcal" },
    { "CenKcal_G1", 8, 1649, TipoCampo::NumeroIntero, "Cena, kcal" },
    { "TotKcal_G1", 15, 1658, TipoCampo::TotaleCalcolato, "Totale kcal del giorno" },
    { "Attivita", 250, 1674, TipoCampo::Testo, "Attività fisica praticata" },
    { "Girovita", 3, 1925, TipoCampo::NumeroIntero, "Girovita" },
    { "Note", 250, 1929, TipoCampo::Testo, "Note" },
} };

// Note, the last field, starts at 1929 and takes 1 + 250 bytes, which ends exactly at
// kDimensioneScheda.
static_assert(1929 + 251 == kDimensioneScheda);

int indiceCampo(QStringView nome)
{
    // A case-sensitive exact match over all 38 names; "peso" does not find "Peso".
    for (int i = 0; i < kNumeroCampi; ++i)
        if (nome == QLatin1StringView(kCampi[i].nome.data(), qsizetype(kCampi[i].nome.size())))
            return i;
    return -1;
}

QString nomeEditCampo(int campo)
{
    // campo is not checked and must be within 0..kNumeroCampi-1.
    const auto& n = kCampi[size_t(campo)].nome;
    return QStringLiteral("txt") + QLatin1StringView(n.data(), qsizetype(n.size()));
}

QString titoloCampo(int campo)
{
    const auto& t = kCampi[size_t(campo)].titolo;
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

QByteArray CodificaScheda(const TScheda& scheda)
{
    // Starting from all zeros is what leaves every byte after a field's characters at zero.
    QByteArray record(kDimensioneScheda, '\0');
    char* out = record.data();
    for (int i = 0; i < kNumeroCampi; ++i) {
        const CampoScheda& c = kCampi[size_t(i)];
        // Trimming before encoding keeps spaces at the edges out of the stored length.
        const QByteArray bytes = cp1252::encode(Rifila(scheda[i]));
        // A longer text is cut to the capacity in bytes: a 60-byte name is stored in Paziente as
        // 50 bytes with length byte 50. No capacity exceeds 250, so the length always fits one
        // byte.
        const int len = std::min(int(bytes.size()), c.capacita);
        out[c.offset] = char(len);
        std::memcpy(out + c.offset + 1, bytes.constData(), size_t(len));
    }
    return record;
}

std::string_view BytesCampo(const char* record, int campo)
{
    const CampoScheda& c = kCampi[size_t(campo)];
    // The byte is read unsigned so 128..255 stay positive. Clamping to the capacity keeps a
    // damaged length from reading into the next field: 255 in Sesso reads 1 byte.
    const int len = std::min(int(static_cast<unsigned char>(record[c.offset])), c.capacita);
    const char* p = record + c.offset + 1;
    // Trim on the bytes: codes 0..32 are the same characters in code page 1252.
    int b = 0, e = len;
    while (b < e && static_cast<unsigned char>(p[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(p[e - 1]) <= 32)
        --e;
    // The view points into record and is valid only while that buffer lives.
    return std::string_view(p + b, size_t(e - b));
}

namespace {

// Code page 1252 agrees with Latin-1 everywhere but at 0x80..0x9F, so a field without those bytes
// converts at the toolkit's Latin-1 speed.
QString decodificaCampo(std::string_view bytes)
{
    // An empty field is not taken as Latin-1 and goes through cp1252::decode.
    const bool latin1 = !bytes.empty() && std::none_of(bytes.begin(), bytes.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F;
    });
    if (latin1)
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return cp1252::decode(bytes.data(), int(bytes.size()));
}

} // namespace

// record must hold kDimensioneScheda bytes; each field is read on its own through BytesCampo.
TScheda DecodificaScheda(const char* record)
{
    TScheda scheda;
    for (int i = 0; i < kNumeroCampi; ++i)
        scheda[i] = decodificaCampo(BytesCampo(record, i));
    return scheda;
}
