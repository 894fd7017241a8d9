/*
 * Decodes a picture file in the format named by the picture name's extension, never by the file's
 * content, and reports whether it loaded, had no matching decoder, or failed to decode.
 */
#include "picturefile.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

PictureLoad LoadPicture(const QString &file, const QString &pictureName, QImage &image)
{
    const QString extension = QFileInfo(pictureName).suffix().toUpper();
    QByteArray format;
    if (extension == QLatin1String("BMP"))
        format = "bmp";
    else if (extension == QLatin1String("JPG") || extension == QLatin1String("JPEG"))
        format = "jpeg";
    else
        return PictureLoad::NoDecoder;
    QImageReader reader(file, format);
    reader.setDecideFormatFromContent(false);
    QImage decoded = reader.read();
    if (decoded.isNull())
        return PictureLoad::Failed;
    // The caller's image is replaced only on success; after NoDecoder or Failed it keeps whatever
    // it held.
    image = std::move(decoded);
    return PictureLoad::Loaded;
}
