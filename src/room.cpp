#include "room.hpp"

#include <new>

namespace velta::room_detail {

constinit thread_local std::size_t open_bytes __attribute__((tls_model("initial-exec"))) = 0;

// A call of the allocation function itself, not a new-expression, which the
// compiler could leave out along with its delete.
bool to_be_had(std::size_t bytes) noexcept {
    void* const block = ::operator new(bytes, std::nothrow);
    ::operator delete(block);
    return block != nullptr;
}

}  // namespace velta::room_detail
