#include "ui/info/Collegamento.h"

#include "ui/common/Widgets.h"

#include <QMouseEvent>

namespace ui {

Collegamento::Collegamento(QWidget* parent, const QString& name, QPoint pos, const QString& text, const QFont& font)
    : QLabel(text, parent)
{
    setObjectName(name);
    QFont f = font;
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    impostaColore(kBlu);
    move(pos);
    adjustSize();
    // Clicking a link opens it; it must not be turned into a text selection.
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void Collegamento::aggancia(Immagine* picture)
{
    connect(picture, &Immagine::premuto, this, [this] { impostaColore(kArancio); });
    connect(picture, &Immagine::rilasciato, this, [this] { impostaColore(kBlu); });
    connect(picture, &Immagine::clicked, this, &Collegamento::clicked);
}

QColor Collegamento::colore() const
{
    return palette().color(QPalette::WindowText);
}

void Collegamento::impostaColore(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

void Collegamento::mousePressEvent(QMouseEvent* event)
{
    // Any button held down colours the link; only the left one makes a click.
    m_pressed = event->button() == Qt::LeftButton;
    impostaColore(kArancio);
    QLabel::mousePressEvent(event);
}

void Collegamento::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed && event->button() == Qt::LeftButton;
    m_pressed = false;
    impostaColore(kBlu);
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace ui
