#pragma once

#include <QString>

class QImage;

// How a stored or picked picture file was read.
enum class PictureLoad {
    Loaded,     // decoded into the image
    NoDecoder,  // its name's extension is none of BMP, JPG, JPEG: nothing is shown
    Failed,     // it could not be decoded ("图形文件装载过程发生错误")
};

// Decodes `file` by the upper-cased extension of `pictureName` (the picked file's name, as
// the picture record keeps it): ".BMP" as a bitmap, ".JPG" and ".JPEG" as JPEG.
PictureLoad LoadPicture(const QString &file, const QString &pictureName, QImage &image);
