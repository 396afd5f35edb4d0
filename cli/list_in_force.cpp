#include "cli/list_in_force.h"

namespace xadrelo::cli {

// No list is imported yet: the database of lists opens here.
std::unique_ptr<lists::PlayerList> listInForce(const std::optional<trf::Date> &)
{
    return nullptr;
}

} // namespace xadrelo::cli
