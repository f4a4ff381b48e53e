#pragma once

#include <QColor>
#include <QLabel>

namespace ui {

class Immagine;

// A link text: dark blue and underlined, orange while a mouse button is held on it or on its
// picture, dark blue again on release and on click.
class Collegamento : public QLabel
{
    Q_OBJECT
public:
    static inline const QColor kBlu { 0x00, 0x00, 0x8B };
    static inline const QColor kArancio { 0xFF, 0xA5, 0x00 };

    Collegamento(QWidget* parent, const QString& name, QPoint pos, const QString& text, const QFont& font);

    // The picture beside the link: pressing, releasing and clicking it act on the link.
    void aggancia(Immagine* picture);
    QColor colore() const;
    void impostaColore(const QColor& colour);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace ui
