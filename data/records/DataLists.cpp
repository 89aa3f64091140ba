/*
 * Reduces a stored path to its bare file name.
 */
#include "data/records/DataLists.h"

namespace DataListDetail {

std::string_view FileStem(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // Searched after the folders are gone, so "a.b/c" gives "c", not "a".
    const size_t dot = path.find_last_of('.');
    if (dot != std::string_view::npos)
        path = path.substr(0, dot);
    return path;
}

}  // namespace DataListDetail
