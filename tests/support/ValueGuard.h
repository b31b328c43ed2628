// Saves a global or static value and puts it back when the scope ends, so a test
// that changes shared state never leaks it into the next test.
#pragma once
#include <utility>

namespace ktest {

template <typename T>
class ValueGuard
{
public:
    explicit ValueGuard(T& pTarget) : mTarget(pTarget), mSaved(pTarget) {}
    ValueGuard(T& pTarget, T pNewValue) : mTarget(pTarget), mSaved(pTarget) { mTarget = std::move(pNewValue); }
    ~ValueGuard() { mTarget = std::move(mSaved); }
    ValueGuard(const ValueGuard&) = delete;
    ValueGuard& operator=(const ValueGuard&) = delete;

private:
    T& mTarget;
    T mSaved;
};

template <typename T>
ValueGuard(T&) -> ValueGuard<T>;
template <typename T, typename U>
ValueGuard(T&, U) -> ValueGuard<T>;

} // namespace ktest
