#pragma once

#include "platform/Testo.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <string_view>

// One day's sheet of a diary and its 2180-byte record.

enum class TipoCampo {
    Testo, // free text
    Sesso, // sex letter
    NumeroIntero, // whole number (height, waist, kcal)
    Peso, // weight, two decimals
    PesoCalcolato, // the difference, read-only
    TotaleCalcolato, // the day's kcal total, read-only
    Data, // picked date, read-only
};

struct CampoScheda
{
    std::string_view nome; // the field's name; its edit field is "txt" + nome
    int capacita; // characters stored, also the typing bound
    int offset; // of the length byte within the record
    TipoCampo tipo;
    std::string_view titolo; // the field's caption, as its label reads, in UTF-8
};

constexpr int kNumeroCampi = 38;
constexpr int kDimensioneScheda = 2180;

// Field order of the record; indices are the values of enum Campo below.
extern const std::array<CampoScheda, kNumeroCampi> kCampi;

enum Campo : int {
    Paziente,
    Sesso,
    DataNasc,
    Statura,
    Recapito,
    Peso,
    Data,
    Obiettivo,
    Differenza,
    Colazione_G1,
    Spuntino_G1,
    Pranzo_G1,
    Merenda_G1,
    Cena_G1,
    ColProteine_G1,
    SpuProteine_G1,
    PraProteine_G1,
    MerProteine_G1,
    CenProteine_G1,
    ColGrassi_G1,
    SpuGrassi_G1,
    PraGrassi_G1,
    MerGrassi_G1,
    CenGrassi_G1,
    ColCarbo_G1,
    SpuCarbo_G1,
    PraCarbo_G1,
    MerCarbo_G1,
    CenCarbo_G1,
    ColKcal_G1,
    SpuKcal_G1,
    PraKcal_G1,
    MerKcal_G1,
    CenKcal_G1,
    TotKcal_G1,
    Attivita,
    Girovita,
    Note,
};

// The index of a field by name ("Peso"), or -1.
int indiceCampo(QStringView nome);
// "txt" + the field's name: the edit field that shows it.
QString nomeEditCampo(int campo);
// The field's caption ("Peso rilevato", "Colazione, kcal").
QString titoloCampo(int campo);

struct TScheda
{
    std::array<QString, kNumeroCampi> campi;

    QString& operator[](int campo) { return campi[size_t(campo)]; }
    const QString& operator[](int campo) const { return campi[size_t(campo)]; }
    bool operator==(const TScheda&) const = default;
};

// Encodes the 38 texts: each trimmed, converted to code page 1252, cut to its capacity.
// The bytes after a field's characters are zero.
QByteArray CodificaScheda(const TScheda& scheda);
// Decodes a record of kDimensioneScheda bytes; a length byte above capacity reads as the capacity.
TScheda DecodificaScheda(const char* record);
// The code page 1252 bytes of one field of a record, trimmed: the text DecodificaScheda gives for
// that field, before conversion. For readers that need a few fields of many records.
std::string_view BytesCampo(const char* record, int campo);
inline TScheda DecodificaScheda(const QByteArray& record)
{
    return DecodificaScheda(record.constData());
}
