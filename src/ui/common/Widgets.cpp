#include "ui/common/Widgets.h"

#include "ui/common/ImmaginePronta.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResource>
#include <QScreen>
#include <QStyle>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QWindow>

namespace ui {

QFont carattere(const QString& family, int pointSize, bool bold)
{
    QFont f(family);
    f.setPointSize(pointSize);
    f.setBold(bold);
    f.setStyleHint(family.contains(QLatin1String("Courier")) ? QFont::TypeWriter : QFont::SansSerif);
    // Light hinting whatever the machine's font configuration, as for the default font of the
    // windows (report/Caratteri.h): the charts' texts do not inherit it from the window.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

void dipingiGradiente(QWidget* w, const QColor& top, const QColor& bottom)
{
    QPainter p(w);
    QLinearGradient g(0, 0, 0, w->height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(w->rect(), g);
}

Sfondo::Sfondo(const QColor& top, const QColor& bottom, QSize panelSize, QWidget* parent)
    : QWidget(parent)
    , m_top(top)
    , m_bottom(bottom)
    , m_panel(new QWidget(this))
{
    m_panel->setObjectName(QStringLiteral("panContainer"));
    m_panel->setFixedSize(panelSize);
    setMinimumSize(panelSize);
}

void Sfondo::paintEvent(QPaintEvent*)
{
    dipingiGradiente(this, m_top, m_bottom);
}

void Sfondo::fissaPannello(QPoint topLeft)
{
    m_fixed = true;
    m_panel->move(topLeft);
}

void Sfondo::resizeEvent(QResizeEvent*)
{
    if (m_fixed)
        return;
    m_panel->move(std::max(0, (width() - m_panel->width()) / 2), std::max(0, (height() - m_panel->height()) / 2));
}

Sfondo* riempiFinestra(QWidget* window, const QColor& top, const QColor& bottom, QSize panelSize)
{
    auto* body = new Sfondo(top, bottom, panelSize, window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);
    return body;
}

Rettangolo::Rettangolo(QWidget* parent, const QString& name, QRect geometry, const QColor& fill, const QColor& border)
    : QWidget(parent)
    , m_fill(fill)
    , m_fillBottom(fill)
    , m_border(border)
    , m_borderBottom(border)
{
    setObjectName(name);
    setGeometry(geometry);
}

void Rettangolo::impostaGradiente(const QColor& top, const QColor& bottom)
{
    m_fill = top;
    m_fillBottom = bottom;
    update();
}

void Rettangolo::impostaBordoGradiente(const QColor& top, const QColor& bottom)
{
    m_border = top;
    m_borderBottom = bottom;
    update();
}

void Rettangolo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, m_fill);
    fill.setColorAt(1, m_fillBottom);
    p.fillRect(rect(), fill);
    QLinearGradient border(0, 0, 0, height());
    border.setColorAt(0, m_border);
    border.setColorAt(1, m_borderBottom);
    p.setPen(QPen(QBrush(border), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

Immagine::Immagine(QWidget* parent, const QString& name, QRect geometry, const QString& resource, bool clickable)
    : QWidget(parent)
    , m_resource(resource)
    , m_clickable(clickable)
{
    setObjectName(name);
    setGeometry(geometry);
    if (clickable)
        setCursor(Qt::PointingHandCursor);
}

QSvgRenderer* Immagine::renderer()
{
    if (!m_renderer)
        m_renderer = new QSvgRenderer(m_resource, this);
    return m_renderer;
}

const QImage& Immagine::pronta(int scala)
{
    QImage& img = m_pronte[scala - 1];
    if (!m_cercate[scala - 1]) {
        m_cercate[scala - 1] = true;
        const QString nome = pronta::risorsa(m_resource, scala);
        if (!nome.isEmpty() && QFile::exists(nome)) {
            // Compiled-in resources are compressed: the picture keeps its own copy of the bytes.
            img = pronta::decodifica(QResource(nome).uncompressedData()).copy();
        }
    }
    return img;
}

void Immagine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Ready pixels only where they land one to one on the screen's pixels.
    const qreal dpr = devicePixelRatioF();
    const int scala = dpr == 1.0 ? 1 : dpr == 2.0 ? 2 : 0;
    m_dallaPronta = false;
    if (scala) {
        const QImage& img = pronta(scala);
        if (!img.isNull() && img.size() == size() * scala) {
            p.drawImage(QRect(QPoint(0, 0), size()), img);
            m_dallaPronta = true;
            return;
        }
    }
    QSvgRenderer* svg = renderer();
    if (!svg->isValid())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    QSizeF size = svg->defaultSize();
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    svg->render(&p, target);
}

void Immagine::mousePressEvent(QMouseEvent* e)
{
    // Any button goes down and up; only the left one makes a click.
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
    emit premuto();
    QWidget::mousePressEvent(e);
}

void Immagine::mouseReleaseEvent(QMouseEvent* e)
{
    const bool wasPressed = m_pressed && e->button() == Qt::LeftButton;
    if (e->button() == Qt::LeftButton)
        m_pressed = false;
    emit rilasciato();
    if (wasPressed && m_clickable && rect().contains(e->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(e);
}

QPushButton* pulsante(QWidget* parent, const QString& name, QRect geometry, const QString& text, int pointSize)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setFont(carattere(QStringLiteral("Verdana"), pointSize));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* etichetta(
    QWidget* parent, const QString& name, QPoint pos, const QString& text, const QFont& font, const QColor& color)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    l->move(pos);
    l->adjustSize();
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

namespace {
const char* const kLimite = "limiteDigitazione";
}

void limitaDigitazione(QLineEdit* field, int bound)
{
    field->setProperty(kLimite, bound);
    field->setMaxLength(bound);
    // A longer text put in by the program lifts the bound, but only as far as that text: each
    // shortening lowers it again, so that typing can never lengthen the text past the bound.
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        const int limit = std::max(field->property(kLimite).toInt(), int(text.size()));
        if (field->maxLength() > limit) {
            // The toolkit puts the cursor at the end whenever the bound changes.
            const int cursor = field->cursorPosition();
            field->setMaxLength(limit);
            field->setCursorPosition(cursor);
        }
    });
}

void scriviCampo(QLineEdit* field, const QString& text)
{
    const QVariant bound = field->property(kLimite);
    if (!bound.isValid()) {
        field->setText(text);
        return;
    }
    const int limit = std::max(bound.toInt(), int(text.size()));
    // Raise the bound before a longer text goes in, lower it only after: the toolkit cuts the
    // text shown to the bound whenever the bound changes.
    if (limit > field->maxLength())
        field->setMaxLength(limit);
    field->setText(text);
    if (limit < field->maxLength())
        field->setMaxLength(limit);
    // A field the user is not in shows the beginning of its text.
    if (!field->hasFocus())
        field->setCursorPosition(0);
}

namespace {

class FiltroInserimenti : public QObject
{
public:
    FiltroInserimenti(QLineEdit* field, std::function<bool(QChar)> ammesso)
        : QObject(field)
        , m_field(field)
        , m_ammesso(std::move(ammesso))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::InputMethod: {
            auto* im = static_cast<QInputMethodEvent*>(event);
            const QString kept = filtra(im->commitString());
            if (kept != im->commitString())
                im->setCommitString(kept, im->replacementStart(), im->replacementLength());
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->mimeData()->hasText() && filtra(drag->mimeData()->text()).isEmpty()) {
                drag->ignore();
                return true;
            }
            return false;
        }
        case QEvent::Drop:
            return lasciaFiltrato(static_cast<QDropEvent*>(event));
        default:
            return false;
        }
    }

private:
    QString filtra(const QString& text) const
    {
        QString kept;
        for (const QChar c : text)
            if (m_ammesso(c))
                kept += c;
        return kept;
    }

    // The field takes a drop as the text of its data: a drop of other characters is handed on as
    // a drop of the allowed ones alone.
    bool lasciaFiltrato(QDropEvent* drop)
    {
        if (!drop->mimeData()->hasText())
            return false;
        const QString text = drop->mimeData()->text();
        const QString kept = filtra(text);
        if (kept == text)
            return false;
        if (kept.isEmpty()) {
            drop->ignore();
            return true;
        }
        QMimeData data;
        data.setText(kept);
        QDropEvent filtered(drop->position(), drop->possibleActions(), &data, drop->buttons(), drop->modifiers());
        filtered.setDropAction(drop->dropAction());
        QCoreApplication::sendEvent(m_field, &filtered);
        drop->setDropAction(filtered.dropAction());
        drop->setAccepted(filtered.isAccepted());
        return true;
    }

    QLineEdit* m_field;
    std::function<bool(QChar)> m_ammesso;
};

} // namespace

void filtraInserimenti(QLineEdit* field, std::function<bool(QChar)> ammesso)
{
    new FiltroInserimenti(field, std::move(ammesso));
}

namespace {

const char* const kFuocoFinestra = "fuocoFinestra";

// Keeps a field's "fuocoFinestra" property true while the field holds its own window's focus, also
// while another window (a message, the date picker, another program) is in front.
class FuocoFinestra : public QObject
{
public:
    explicit FuocoFinestra(QLineEdit* field)
        : QObject(field)
        , m_field(field)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut || event->type() == QEvent::Show)
            aggiorna();
        return false;
    }

private:
    void aggiorna()
    {
        // In a window that is not active the focus moves without focus events; the window itself
        // reports each move.
        QWindow* finestra = m_field->window()->windowHandle();
        if (finestra != m_finestra) {
            QObject::disconnect(m_avviso);
            m_finestra = finestra;
            if (finestra)
                m_avviso = connect(finestra, &QWindow::focusObjectChanged, this, [this] { aggiorna(); });
        }
        const bool fuoco = m_field->window()->focusWidget() == m_field;
        if (m_field->property(kFuocoFinestra).toBool() == fuoco)
            return;
        m_field->setProperty(kFuocoFinestra, fuoco);
        m_field->style()->unpolish(m_field);
        m_field->style()->polish(m_field);
        m_field->update();
    }

    QLineEdit* m_field;
    QPointer<QWindow> m_finestra;
    QMetaObject::Connection m_avviso;
};

} // namespace

void stileCampo(QLineEdit* field, bool focusColour)
{
    QString css = QStringLiteral("QLineEdit { background-color: #F0F8FF; border: 1px solid #87CEEB; "
                                 "padding: 0px 2px; }");
    // Not the toolkit's own focus state, which is lost whenever another window is active.
    if (focusColour) {
        css += QStringLiteral(" QLineEdit[%1=\"true\"] { background-color: #FFFF00; }")
                   .arg(QLatin1String(kFuocoFinestra));
        new FuocoFinestra(field);
    }
    field->setStyleSheet(css);
}

RigaStato::RigaStato(QWidget* root, QLabel* panInfo)
    : QObject(root)
    , m_root(root)
    , m_panInfo(panInfo)
{
}

void RigaStato::impostaSuggerimento(QWidget* w, const QString& hint)
{
    w->setProperty("hint", hint);
    // What the status line says of a control, a screen reader says too; a button keeps its text as
    // its name.
    w->setAccessibleDescription(hint);
    if (w->accessibleName().isEmpty() && !qobject_cast<QAbstractButton*>(w))
        w->setAccessibleName(hint);
}

void RigaStato::installa()
{
    QList<QWidget*> all = m_root->findChildren<QWidget*>();
    all.prepend(m_root);
    for (QWidget* w : all) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

bool RigaStato::eventFilter(QObject* watched, QEvent* event)
{
    // Only a real move of the pointer counts: a window shown under a still pointer keeps its text.
    if (event->type() == QEvent::MouseMove) {
        auto* w = qobject_cast<QWidget*>(watched);
        const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
        // A move that a child left unhandled travels up to its parents: only the widget under the
        // pointer decides.
        if (w && m_ultimo && global == m_ultimaPos && w->isAncestorOf(m_ultimo))
            w = nullptr;
        if (w) {
            m_ultimo = w;
            m_ultimaPos = global;
            const QVariant hint = w->property("hint");
            if (hint.isValid()) {
                m_panInfo->setText(hint.toString());
                m_panInfo->adjustSize();
            } else if (!qobject_cast<QLineEdit*>(w) && w != m_panInfo && !m_panInfo->isAncestorOf(w)
                && !qobject_cast<QLineEdit*>(w->parentWidget())) {
                m_panInfo->clear();
                m_panInfo->adjustSize();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

Dialogo::Dialogo(QWidget* owner, const QString& name, const QString& caption, QSize client, const QColor& top,
    const QColor& bottom, QSize panelSize)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_body(riempiFinestra(this, top, bottom, panelSize))
{
    setObjectName(name);
    setWindowTitle(caption);
    setFixedSize(client);
    setModal(true);
}

namespace {

class InvioSulPulsante : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key the focused widget left unhandled travels up to the dialog, which would press its
        // default button.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        auto* focused = qobject_cast<QPushButton*>(static_cast<QWidget*>(watched)->focusWidget());
        if (focused && focused->isEnabled())
            focused->click();
        return true;
    }
};

} // namespace

void senzaPulsantePredefinito(QDialog* dialog)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    dialog->installEventFilter(new InvioSulPulsante(dialog));
}

namespace {

class RiempiSchermo : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The Show event comes before the window is mapped: its geometry is still only asked for.
        if (event->type() == QEvent::Show && watched->isWidgetType())
            riempi(static_cast<QWidget*>(watched));
        return false;
    }

private:
    static void riempi(QWidget* w)
    {
        const Qt::WindowStates stato = w->windowState();
        if (!w->isWindow() || !(stato & Qt::WindowMaximized) || (stato & Qt::WindowFullScreen))
            return;
        // Once per window: later the window keeps its size between hiding and showing, and under
        // a window manager the manager's own maximised size is not fought over.
        if (w->property(kRiempita).toBool())
            return;
        w->setProperty(kRiempita, true);
        if (QScreen* s = w->screen(); s && w->geometry() != s->availableGeometry())
            w->setGeometry(s->availableGeometry());
    }

    static constexpr char kRiempita[] = "_pesalibro_riempita";
};

} // namespace

void riempiSchermoMassimizzate()
{
    static QPointer<RiempiSchermo> filtro;
    if (filtro || !qApp)
        return;
    filtro = new RiempiSchermo(qApp);
    qApp->installEventFilter(filtro);
}

void centra(QWidget* w, QWidget* over)
{
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (QScreen* s = QApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isValid())
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

} // namespace ui
