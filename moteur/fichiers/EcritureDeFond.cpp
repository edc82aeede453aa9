/*
 * Writes buffers on a second thread, one at a time. Confier swaps a buffer in and raises occupe_;
 * Boucle writes it and lowers the flag. Attendre waits for that and rethrows a stored error once.
 */
#include "moteur/fichiers/EcritureDeFond.h"

#include <utility>

#include "moteur/fichiers/SortieScript.h"

namespace morvelle {

EcritureDeFond::~EcritureDeFond() {
  if (!fil_.joinable()) return;
  {
    std::lock_guard<std::mutex> garde(verrou_);
    fin_ = true;
  }
  signal_.notify_all();
  fil_.join();
}

void EcritureDeFond::Boucle() {
  std::unique_lock<std::mutex> garde(verrou_);
  for (;;) {
    signal_.wait(garde, [this] { return occupe_ || fin_; });
    // Tested instead of fin_, so a buffer already handed over is still written before the thread
    // ends.
    if (!occupe_) return;
    garde.unlock();
    try {
      sortie_.Ecrire(enCours_.data(), nEnCours_);
    } catch (...) {
      garde.lock();
      erreur_ = std::current_exception();
      occupe_ = false;
      signal_.notify_all();
      continue;
    }
    garde.lock();
    occupe_ = false;
    signal_.notify_all();
  }
}

void EcritureDeFond::Attendre() {
  std::unique_lock<std::mutex> garde(verrou_);
  signal_.wait(garde, [this] { return !occupe_; });
  if (erreur_) std::rethrow_exception(std::exchange(erreur_, nullptr));
}

void EcritureDeFond::Confier(std::vector<char>& tampon, std::size_t n) {
  Attendre();
  {
    std::lock_guard<std::mutex> garde(verrou_);
    enCours_.swap(tampon);
    nEnCours_ = n;
    occupe_ = true;
    // The first swap gives back an empty vector, which must grow to the size handed in.
    if (tampon.size() < enCours_.size()) tampon.resize(enCours_.size());
  }
  if (!fil_.joinable()) fil_ = std::thread(&EcritureDeFond::Boucle, this);
  signal_.notify_all();
}

}  // namespace morvelle
