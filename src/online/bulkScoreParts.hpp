// A bulk score post cut into posts that the service takes: it refuses form bodies over 8 KB,
// and 50 levels' records with their solutions, form-encoded, are more than that.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The most a bulk post's records may take once form-encoded; the access token and the other
// fields of the form fit in what is left of the 8 KB.
inline constexpr std::size_t MAX_BULK_FORM_BYTES = 6 * 1024;

// The records of a JSON array, in their order, as arrays whose form-encoded text stays within
// MAX_BULK_FORM_BYTES (a record that alone is more goes alone). Nothing when the text is no array.
std::vector<std::string> splitBulkScores(std::string_view body);

}  // namespace game
