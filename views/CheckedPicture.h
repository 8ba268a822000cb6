#pragma once
// The windows' one road from BMP bytes to a picture: the bytes pass the checked reader (CDib)
// first, and Qt decodes only the sound file the reader writes back (an uncompressed 24-bit
// picture is copied from the checked rows as Qt would decode it). A damaged or hostile file gives
// a null image and draws nothing.
#include <QImage>

#include <string>
#include <string_view>

class QPalette;

namespace TSLY::Presentation::Views::Windows {

QImage CheckedPicture(std::string_view bytes, std::string_view fileName);
QImage CheckedPictureFile(const std::string& path);
// The desktop runs a dark scheme: pictures are drawn inverted.
bool IsHighContrast();
// As the scheme draws it: inverted in high contrast, except a rack picture on a light scheme.
QImage ForScheme(QImage picture, std::string_view fileName, const QPalette& palette);

} // namespace TSLY::Presentation::Views::Windows
