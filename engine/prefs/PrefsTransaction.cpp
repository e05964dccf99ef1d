/*
 * Ties one store transaction level to a scope: construction begins it, destruction commits it.
 */
#include "engine/prefs/PrefsTransaction.h"

#include "engine/prefs/PlayerPrefs.h"

namespace engine {

PrefsTransaction::PrefsTransaction() {
    PlayerPrefs::BeginTransaction();
}

PrefsTransaction::~PrefsTransaction() {
    PlayerPrefs::CommitTransaction();
}

} // namespace engine
