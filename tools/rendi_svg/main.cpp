// rendi_svg [--caratteri <fonts folder>] <source folder> <output folder> <picture.svg>...
// Renders each picture (a path below the source folder) at its own size and at twice that, into
// <output folder>/<picture>.img and <picture>@2x.img (ui/common/ImmaginePronta.h), the way
// ui::Immagine draws it: antialiased, on a transparent ground, filling its size, and with the
// fonts the program carries, so the texts of a picture do not depend on the building machine.
#include "report/Caratteri.h"
#include "ui/common/ImmaginePronta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int primo = 1;
    if (argc > 2 && qstrcmp(argv[1], "--caratteri") == 0) {
        if (report::registraCaratteri(QString::fromLocal8Bit(argv[2])).isEmpty()) {
            std::fprintf(stderr, "rendi_svg: no fonts in %s\n", argv[2]);
            return 1;
        }
        primo = 3;
    }
    if (argc < primo + 3) {
        std::fprintf(
            stderr, "usage: rendi_svg [--caratteri <fonts folder>] <source folder> <output folder> <picture.svg>...\n");
        return 2;
    }
    const QDir sorgente(QString::fromLocal8Bit(argv[primo]));
    const QDir uscita(QString::fromLocal8Bit(argv[primo + 1]));
    for (int i = primo + 2; i < argc; ++i) {
        const QString nome = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer svg(sorgente.filePath(nome));
        if (!nome.endsWith(QLatin1String(".svg")) || !svg.isValid() || svg.defaultSize().isEmpty()) {
            std::fprintf(stderr, "rendi_svg: %s is not a picture\n", argv[i]);
            return 1;
        }
        for (int scala : { 1, 2 }) {
            QImage img(svg.defaultSize() * scala, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            {
                QPainter p(&img);
                p.setRenderHint(QPainter::Antialiasing);
                svg.render(&p, QRectF(QPointF(0, 0), QSizeF(img.size())));
            }
            const QString file = uscita.filePath(ui::pronta::nome(nome, scala));
            QDir().mkpath(QFileInfo(file).path());
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(ui::pronta::codifica(img)) < 0 || !out.flush()) {
                std::fprintf(stderr, "rendi_svg: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
