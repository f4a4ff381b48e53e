#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QSvgRenderer;

namespace ui {

// Colours the windows share.
namespace colori {
inline const QColor aliceBlue { 0xF0, 0xF8, 0xFF };
inline const QColor giallo { 0xFF, 0xFF, 0x00 };
inline const QColor azzurroCielo { 0x87, 0xCE, 0xEB };
inline const QColor bluAcciaio { 0x46, 0x82, 0xB4 };
inline const QColor bluMedio { 0x00, 0x00, 0xCD };
inline const QColor marrone { 0xA5, 0x2A, 0x2A };
inline const QColor cremisi { 0xDC, 0x14, 0x3C };
inline const QColor grano { 0xF5, 0xDE, 0xB3 };
} // namespace colori

// A font of the program: family, point size, bold.
QFont carattere(const QString& family, int pointSize = 8, bool bold = false);

// Paints a vertical gradient over the whole widget.
void dipingiGradiente(QWidget* w, const QColor& top, const QColor& bottom);

// The window body shared by every window: a vertical gradient and the panel panContainer of a
// fixed size, kept centred.
class Sfondo : public QWidget
{
    Q_OBJECT
public:
    Sfondo(const QColor& top, const QColor& bottom, QSize panelSize, QWidget* parent = nullptr);
    QWidget* pannello() const { return m_panel; }
    // Keeps the panel at a fixed place instead of centring it (windows with controls below it).
    void fissaPannello(QPoint topLeft);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QColor m_top, m_bottom;
    QWidget* m_panel;
    bool m_fixed = false;
};

// Fills a window with the gradient body and returns it; the panel is body->pannello().
Sfondo* riempiFinestra(QWidget* window, const QColor& top, const QColor& bottom, QSize panelSize);

// A background shape: a rectangle with a fill (plain or vertical gradient) and a border.
class Rettangolo : public QWidget
{
    Q_OBJECT
public:
    Rettangolo(
        QWidget* parent, const QString& name, QRect geometry, const QColor& fill, const QColor& border = Qt::white);
    void impostaGradiente(const QColor& top, const QColor& bottom);
    void impostaBordoGradiente(const QColor& top, const QColor& bottom);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_fill, m_fillBottom, m_border, m_borderBottom;
};

// A picture drawn from an SVG resource, scaled to its place. Clickable pictures have a hand
// cursor and emit clicked(); every picture may carry a status hint. The SVG is read when first
// drawn; a picture rendered at build time (ImmaginePronta.h) is drawn instead when it fits.
class Immagine : public QWidget
{
    Q_OBJECT
public:
    Immagine(QWidget* parent, const QString& name, QRect geometry, const QString& resource, bool clickable = false);
    bool cliccabile() const { return m_clickable; }
    // Whether the last painting drew the picture rendered at build time rather than the SVG.
    bool dallaPronta() const { return m_dallaPronta; }

signals:
    void clicked();
    void premuto(); // any mouse button down
    void rilasciato(); // any mouse button up

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QSvgRenderer* renderer();
    const QImage& pronta(int scala);

    QString m_resource;
    QSvgRenderer* m_renderer = nullptr; // made when first needed
    QImage m_pronte[2]; // the ready pictures at scale 1 and 2, null where there is none
    bool m_cercate[2] = { false, false };
    bool m_dallaPronta = false;
    bool m_clickable;
    bool m_pressed = false;
};

// A push button of the windows: Verdana at the given size, a hand cursor.
QPushButton* pulsante(QWidget* parent, const QString& name, QRect geometry, const QString& text, int pointSize = 8);

// A label at a place, in a font and colour; labels let the pointer through to what lies beneath.
QLabel* etichetta(QWidget* parent, const QString& name, QPoint pos, const QString& text, const QFont& font,
    const QColor& color = Qt::black);

// The typing bound of a field. The bound limits typing only: a text the program itself puts into
// the field (a normalised weight, a computed total, a loaded sheet) is never cut to it.
void limitaDigitazione(QLineEdit* field, int bound);
// Puts a text of the program's own into a field, whole, whatever the typing bound.
void scriviCampo(QLineEdit* field, const QString& text);

// Text that reaches a field other than by a key (committed by an input method, dropped with the
// mouse) keeps to the characters the field takes by typing: the others are left out, and a drop
// with nothing left is refused. Pasting is left alone.
void filtraInserimenti(QLineEdit* field, std::function<bool(QChar)> ammesso);

// The edit-field look: alice blue with a sky-blue border, yellow while focused (unless fixed).
void stileCampo(QLineEdit* field, bool focusColour = true);

// The one-line status hint: pointer over a widget with a "hint" property shows it; over an edit
// field (or the status line) the text stays; over anything else it is emptied.
class RigaStato : public QObject
{
    Q_OBJECT
public:
    RigaStato(QWidget* root, QLabel* panInfo);
    // Call after every control of the window exists.
    void installa();
    static void impostaSuggerimento(QWidget* w, const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_root;
    QLabel* m_panInfo;
    QPointer<QWidget> m_ultimo; // the widget of the last move, and where the pointer was
    QPointF m_ultimaPos;
};

// A window opened on demand: fixed client size, no title-bar buttons, gradient body.
class Dialogo : public QDialog
{
    Q_OBJECT
public:
    Dialogo(QWidget* owner, const QString& name, const QString& caption, QSize client, const QColor& top,
        const QColor& bottom, QSize panelSize);
    QWidget* pannello() const { return m_body->pannello(); }
    Sfondo* corpo() const { return m_body; }

private:
    Sfondo* m_body;
};

// Leaves a dialog without a default button: Return and Enter press the button that holds the focus
// and do nothing anywhere else (in a list, say). Call once the dialog's buttons exist.
void senzaPulsantePredefinito(QDialog* dialog);

// Centres a top-level window on the screen or over another window.
void centra(QWidget* w, QWidget* over = nullptr);

// From now on a window shown maximised for the first time is given the whole available area of
// its screen before it appears, so it fills the screen also where no window manager maximises it
// (a bare X server, a minimal desktop). Call once the application exists; calling again does
// nothing.
void riempiSchermoMassimizzate();

} // namespace ui
