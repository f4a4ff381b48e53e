// A failure or an exhausted memory escaping a window's own handling, in the middle of an event,
// is shown by the general error handler; the program goes on instead of ending.
#include "common/Finti.h"
#include "common/Testi.h"
#include "platform/Failure.h"
#include "platform/gui/ErrorHandler.h"
#include "platform/gui/MessageBoxes.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <new>

using pesalibro::TipoMessaggio;

class TestMemoria : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        pesalibro::impostaMessaggi(&m_messaggi);
        m_messaggi = {};
    }
    void cleanup() { pesalibro::impostaMessaggi(nullptr); }
    void escapedFailureIsAMessage_data();
    void escapedFailureIsAMessage();

private:
    pesalibro::FakeMessageBoxes m_messaggi;
};

void TestMemoria::escapedFailureIsAMessage_data()
{
    QTest::addColumn<bool>("memoria");
    QTest::addColumn<QString>("testo");
    QTest::newRow("out of memory") << true << testi::kMemoriaInsufficiente;
    QTest::newRow("a failure") << false << QStringLiteral("Lettura non riuscita.");
}

void TestMemoria::escapedFailureIsAMessage()
{
    QFETCH(bool, memoria);
    QFETCH(QString, testo);
    QPushButton button(QStringLiteral("Esporta"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (++clicks == 1) {
            if (memoria)
                throw std::bad_alloc();
            throw pesalibro::Failure(QStringLiteral("Lettura non riuscita"));
        }
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(m_messaggi.mostrati.size(), 1);
    QCOMPARE(m_messaggi.mostrati[0].tipo, TipoMessaggio::Semplice);
    QCOMPARE(m_messaggi.mostrati[0].testo, testo);
    // The program carries on: the next click, and a timer, are handled as ever.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    QTRY_VERIFY(fired);
    QCOMPARE(m_messaggi.mostrati.size(), 1);
}

int main(int argc, char** argv)
{
    pesalibro::ApplicazioneProtetta app(argc, argv);
    TestMemoria test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_memoria.moc"
