#pragma once

// A picture rendered from its SVG at build time, for the pictures a window has to show the moment
// it opens: drawing ready pixels is far quicker than laying out an SVG with text, and reading
// them needs no image decoder (finding one means scanning the toolkit's plugins).
// Layout: "PSLBIMG1", width and height as 32-bit little-endian numbers, then the pixels as
// premultiplied ARGB32 in the byte order of the machine that built the program, row after row.
// Written by tools/rendi_svg and read by ui::Immagine; the resource is ":/pronte/<path>.img" for
// the picture ":/<path>.svg" at its own size, "@2x.img" at twice that size.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace ui::pronta {

inline constexpr char firma[] = "PSLBIMG1";
inline constexpr qsizetype testata = 16;

// The name of the ready picture for an SVG path ending in ".svg", at a scale (1 or 2):
// "a/b.svg" gives "a/b.img" or "a/b@2x.img".
inline QString nome(QString svg, int scala)
{
    svg.chop(4);
    return svg + (scala == 2 ? QStringLiteral("@2x.img") : QStringLiteral(".img"));
}

// The resource of the ready picture for an SVG resource at a scale (1 or 2); empty when the
// resource is not an SVG under ":/".
inline QString risorsa(const QString& svg, int scala)
{
    if (!svg.startsWith(QLatin1String(":/")) || !svg.endsWith(QLatin1String(".svg")))
        return {};
    return QStringLiteral(":/pronte/") + nome(svg.mid(2), scala);
}

inline QByteArray codifica(const QImage& immagine)
{
    const QImage img = immagine.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray out(testata + qsizetype(img.width()) * img.height() * 4, Qt::Uninitialized);
    std::memcpy(out.data(), firma, 8);
    qToLittleEndian<quint32>(quint32(img.width()), out.data() + 8);
    qToLittleEndian<quint32>(quint32(img.height()), out.data() + 12);
    char* dst = out.data() + testata;
    for (int y = 0; y < img.height(); ++y, dst += img.width() * 4)
        std::memcpy(dst, img.constScanLine(y), size_t(img.width()) * 4);
    return out;
}

// The picture, sharing the bytes it is given (keep them alive as long as the picture); a null
// image when the bytes are not a ready picture.
inline QImage decodifica(const QByteArray& dati)
{
    if (dati.size() < testata || std::memcmp(dati.constData(), firma, 8) != 0)
        return {};
    const quint32 w = qFromLittleEndian<quint32>(dati.constData() + 8);
    const quint32 h = qFromLittleEndian<quint32>(dati.constData() + 12);
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || dati.size() != testata + qsizetype(w) * h * 4)
        return {};
    return QImage(reinterpret_cast<const uchar*>(dati.constData() + testata), int(w), int(h), int(w) * 4,
        QImage::Format_ARGB32_Premultiplied);
}

} // namespace ui::pronta
