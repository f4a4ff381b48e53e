// Linked into a start-up program beside its own main(): when the first window has been painted,
// writes the monotonic clock and the processor time used so far (Avvio.h) to standard output, then
// the same two once the work the program posted for after that painting is done, and ends the
// event loop. The program itself is not changed; the probe hooks in when the application object
// is created.
#include "Avvio.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {

class Sonda : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_dipinto && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            m_dipinto = true;
            // Taken when the event loop comes back, so the whole first painting is counted.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::printf("%lld %lld", avvio::adessoNs(), avvio::processoreNs());
                    // Then once more after whatever the program itself left until this moment
                    // (posted before this second call, so run before it).
                    QMetaObject::invokeMethod(
                        this,
                        [] {
                            std::printf(" %lld %lld\n", avvio::adessoNs(), avvio::processoreNs());
                            std::fflush(stdout);
                            QCoreApplication::quit();
                        },
                        Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_dipinto = false;
};

void installaSonda()
{
    QCoreApplication::instance()->installEventFilter(new Sonda(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installaSonda)
