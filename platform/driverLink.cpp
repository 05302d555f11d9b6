/*
 * Supplies a link with no driver behind it: every open returns null and sets *error, when given,
 * to kDriverNotFound.
 */
#include "driverLink.h"

namespace platform {
namespace {

class AbsentDriverLink : public DriverLink {
public:
    std::shared_ptr<DriverHandle> open(DriverOpenMode, int* error) override
    {
        if (error)
            *error = kDriverNotFound;
        return nullptr;
    }
};

} // namespace

std::unique_ptr<DriverLink> makeSystemDriverLink()
{
    return std::make_unique<AbsentDriverLink>();
}

} // namespace platform
