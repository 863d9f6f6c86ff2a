#pragma once

#include <concepts>

namespace Orvik::Data {

// A table record: it names the key its table indexes it by. A concept rather than a base class,
// because most records key by an enum nested in the record itself.
template <class T, class TKey>
concept ICoreParam = requires(const T& record) {
    { record.Key() } -> std::same_as<TKey>;
};

}  // namespace Orvik::Data
