#pragma once

#include <QString>

#include <utility>

namespace brevalo {

// The placeholder argument of every use case without input, and the event of trigger streams that
// carry no data.
struct VoidParams {
    bool operator==(const VoidParams&) const = default;
    QString toText() const { return QStringLiteral("VoidParams"); }
};
inline constexpr VoidParams voidParams{};

inline QString trim(const QString& text)
{
    return text.trimmed();
}

// f pipe g: x -> g(f(x)).
template <class F, class G> auto pipe(F f, G g)
{
    return [f = std::move(f), g = std::move(g)](auto&& x) { return g(f(std::forward<decltype(x)>(x))); };
}

} // namespace brevalo
