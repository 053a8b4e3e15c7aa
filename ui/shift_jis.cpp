#include "ui/shift_jis.h"

#include "platform/windows_api.h"

#include <QStringDecoder>

#ifdef _WIN32
#include <vector>
#endif

namespace korvane {

namespace {

#ifdef _WIN32
// Qt builds without ICU know no Shift_JIS; Windows' own code page 932 stands in.
std::optional<QString> decode_with_code_page(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QString();
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.constData(), size, nullptr, 0);
    if (length == 0)
        return std::nullopt;
    std::vector<wchar_t> text(static_cast<std::size_t>(length));
    MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.constData(), size, text.data(), length);
    return QString::fromWCharArray(text.data(), length);
}
#else
std::optional<QString> decode_with_code_page(const QByteArray&)
{
    return std::nullopt;
}
#endif

} // namespace

std::optional<QString> decode_shift_jis(const QByteArray& bytes)
{
    // Qt decodes names outside its built-in set through ICU; Stateless makes an
    // incomplete sequence at the end an error instead of pending input.
    QStringDecoder decoder("Shift_JIS", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return decode_with_code_page(bytes);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace korvane
