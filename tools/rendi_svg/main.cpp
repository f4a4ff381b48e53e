// rendi_svg <source folder> <output folder> <picture.svg>...
// Renders each picture (a path below the source folder) at its own size and at twice that, into
// <output folder>/<picture>.img and <picture>@2x.img (ui/common/ImmaginePronta.h), the way
// ui::Immagine draws it: antialiased, on a transparent ground, filling its size.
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
    if (argc < 4) {
        std::fprintf(stderr, "usage: rendi_svg <source folder> <output folder> <picture.svg>...\n");
        return 2;
    }
    const QDir sorgente(QString::fromLocal8Bit(argv[1]));
    const QDir uscita(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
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
