#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace report {
class Report;
}

// The printed trend: one A4 landscape page with the diary's name, the charts as a picture, the
// line about the sheets left out, and the print date.
inline constexpr const char* kNomeRepAndamento = "Andamento del peso";

std::unique_ptr<report::Report> creaRepAndamento();

// Fills the design with the diary's name, the charts' picture (SVG data) and the note, and
// prepares its page.
void preparaAndamento(
    report::Report& repAndamento, const QString& nomeDiario, const QByteArray& grafico, const QString& nota);
