#pragma once

#include "platform/Failure.h"

#include <QString>

#include <optional>

// The password cipher and the password store "dcloq384.itv".

inline constexpr char kFilePassword[] = "dcloq384.itv";

// Two upper-case hexadecimal digits per character; each character enters as its code modulo 256.
QString Encrypt(const QString& password);
// One character per pair of digits (either case); a last unpaired digit is ignored.
// Gives nothing when a pair is not two hexadecimal digits.
std::optional<QString> Decrypt(const QString& stored);

// The stored value of key "Valore" in section "Accesso", or the empty text. Throws
// pesalibro::Failure when the store is there but cannot be read (not a regular file, too large).
QString LeggiPassword(const QString& programFolder);
// Replaces the stored value; throws pesalibro::Failure when the store cannot be written.
void ScriviPassword(const QString& programFolder, const QString& stored);

// True when trim(Decrypt(stored)) equals trim(upper case(typed)); throws pesalibro::Failure when
// the stored value cannot be deciphered.
bool ConfrontaPassword(const QString& stored, const QString& typed);
// The form in which a new password is stored: a-z raised, trimmed, enciphered.
QString PasswordDaMemorizzare(const QString& typed);
