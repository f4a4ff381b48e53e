#include "app/Geometria.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlatformSurfaceEvent>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace app {

namespace {

// What each window was told of the mouse: where the pointer last was inside it (none once it
// left) and how many buttons were released on it. A driver that moved the pointer or clicked
// waits on these before it trusts what the window shows.
struct Mouse
{
    bool dentro = false;
    QPoint puntatore;
    int rilasci = 0;
};

QHash<const QWindow*, Mouse>& mouse()
{
    static QHash<const QWindow*, Mouse> m;
    return m;
}

QJsonArray rettangolo(const QWidget* w)
{
    const QPoint o = w->mapToGlobal(QPoint(0, 0));
    return QJsonArray { o.x(), o.y(), w->width(), w->height() };
}

QJsonObject controllo(const QWidget* w)
{
    QJsonObject c { { "nome", w->objectName() }, { "classe", QString::fromLatin1(w->metaObject()->className()) },
        { "rettangolo", rettangolo(w) }, { "abilitato", w->isEnabled() } };
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        c["testo"] = e->text();
    } else if (auto* l = qobject_cast<const QLabel*>(w)) {
        c["testo"] = l->text();
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        c["testo"] = b->text();
    } else if (auto* cb = qobject_cast<const QComboBox*>(w)) {
        c["testo"] = cb->currentText();
    } else if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
        c["riga"] = v->currentIndex().isValid() ? v->currentIndex().row() : -1;
        c["righe"] = v->model() ? v->model()->rowCount(v->rootIndex()) : 0;
    }
    return c;
}

QJsonObject finestra(QWidget* top)
{
    QJsonArray controlli;
    const auto figli = top->findChildren<QWidget*>();
    for (const QWidget* w : figli) {
        if (!w->objectName().isEmpty() && w->isVisible())
            controlli.append(controllo(w));
    }
    const QWindow* handle = top->windowHandle();
    const Mouse m = handle ? mouse().value(handle) : Mouse {};
    const QJsonValue puntatore = m.dentro ? QJsonArray { m.puntatore.x(), m.puntatore.y() } : QJsonValue();
    const QWidget* fuoco = top->focusWidget();
    return QJsonObject { { "nome", top->objectName() }, { "titolo", top->windowTitle() },
        { "classe", QString::fromLatin1(top->metaObject()->className()) },
        { "id", static_cast<qint64>(top->internalWinId()) }, { "rettangolo", rettangolo(top) },
        { "esposta", handle && handle->isExposed() }, { "attiva", top->isActiveWindow() }, { "modale", top->isModal() },
        { "fuoco", fuoco ? fuoco->objectName() : QString() }, { "puntatore", puntatore }, { "clic", m.rilasci },
        { "controlli", controlli } };
}

// Rewrites the file once the program has been quiet for a moment with nothing left to handle
// (so that whatever the description says has been drawn already), and only when the description
// changed.
class Osservatore : public QObject
{
public:
    Osservatore(QObject* parent, const QString& file)
        : QObject(parent)
        , m_file(file)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &Osservatore::scrivi);
        qApp->installEventFilter(this);
        m_attesa.start();
        m_timer.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            return false;
        if (auto* window = qobject_cast<QWindow*>(watched)) {
            switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::Enter:
            case QEvent::MouseButtonRelease: {
                Mouse& m = mouse()[window];
                m.dentro = true;
                m.puntatore = static_cast<QSinglePointEvent*>(event)->globalPosition().toPoint();
                if (event->type() == QEvent::MouseButtonRelease)
                    ++m.rilasci;
                break;
            }
            case QEvent::Leave:
                mouse()[window].dentro = false;
                break;
            case QEvent::PlatformSurface:
                if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
                    == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
                    mouse().remove(window);
                break;
            default:
                break;
            }
        }
        // A program that never rests is still described, a few times a second.
        m_eventi = true;
        if (!m_timer.isActive())
            m_attesa.start();
        if (m_attesa.elapsed() < 250)
            m_timer.start();
        return false;
    }

private:
    void scrivi()
    {
        // Repaints still queued are done first; if there were any, the description waits for the
        // next quiet moment.
        m_eventi = false;
        QCoreApplication::sendPostedEvents();
        if (m_eventi && m_timer.isActive())
            return;
        const QByteArray testo = descriviFinestre();
        if (testo == m_scritto)
            return;
        QSaveFile f(m_file);
        if (f.open(QIODevice::WriteOnly) && f.write(testo) == testo.size() && f.commit())
            m_scritto = testo;
    }

    QString m_file;
    QTimer m_timer;
    QByteArray m_scritto;
    QElapsedTimer m_attesa;
    bool m_eventi = false;
};

} // namespace

QByteArray descriviFinestre()
{
    QJsonArray finestre;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops) {
        if (top->isVisible())
            finestre.append(finestra(top));
    }
    const QWidget* fuoco = QApplication::focusWidget();
    const QWidget* attiva = QApplication::activeWindow();
    return QJsonDocument(
        QJsonObject { { "finestre", finestre }, { "attiva", attiva ? attiva->objectName() : QString() },
            { "fuoco", fuoco ? fuoco->objectName() : QString() } })
        .toJson(QJsonDocument::Indented);
}

bool installaGeometria(QObject* parent)
{
    const QString file = qEnvironmentVariable("PESALIBRO_GEOMETRIA");
    if (file.isEmpty())
        return false;
    installaGeometria(parent, file);
    return true;
}

void installaGeometria(QObject* parent, const QString& file)
{
    // A steady caret: a picture of a window must not depend on the moment it was taken.
    QApplication::setCursorFlashTime(0);
    new Osservatore(parent, file);
}

} // namespace app
