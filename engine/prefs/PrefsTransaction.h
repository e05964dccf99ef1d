#pragma once

namespace engine {

// Groups the preference writes made while it lives into one store transaction, committed when it ends:
// a crash before the end leaves none of them, after it all of them. The writes of one player action (a
// payout, a purchase) go into one. Nested ones join the outermost. Main thread only.
class PrefsTransaction {
public:
    PrefsTransaction();
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;
};

} // namespace engine
