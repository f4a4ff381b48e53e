// Several programs saving the first sheet of a diary whose archive is missing, at the same
// moment: each creates the file or opens the one another has just created, and every sheet is
// stored. The race is short, so it is run many times; a failure here is never a fluke.
#include "data/Archivio.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

class TestCreazioneConcorrente : public QObject
{
    Q_OBJECT
private slots:
    void missingArchiveCreatedByManyAtOnce();
};

void TestCreazioneConcorrente::missingArchiveCreatedByManyAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString tool = QStringLiteral(ARCHIVIO_ACCODA);
    const int programs = 6;
    for (int round = 0; round < 40; ++round) {
        const QString path = dir.filePath(QStringLiteral("nuovo%1.dia").arg(round));
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 0; i < programs; ++i) {
            running.push_back(std::make_unique<QProcess>());
            running.back()->start(tool, { path, QStringLiteral("P%1").arg(i), QStringLiteral("1") });
        }
        for (auto& p : running) {
            QVERIFY(p->waitForFinished(60000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        auto f = ApriSchede(path);
        QCOMPARE(NumeroSchede(*f), qint64(programs));
        QSet<QString> seen;
        for (qint64 k = 0; k < programs; ++k)
            seen.insert(DecodificaScheda(LeggiScheda(*f, k))[Paziente]);
        ChiudiSchede(*f);
        QCOMPARE(seen.size(), programs);
    }
}

QTEST_APPLESS_MAIN(TestCreazioneConcorrente)
#include "tst_creazione_concorrente.moc"
