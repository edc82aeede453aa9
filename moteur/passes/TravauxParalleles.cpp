#include "moteur/passes/TravauxParalleles.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>

#include "moteur/passes/Interruption.h"
#include "moteur/passes/Observateur.h"

namespace morvelle {

namespace {

constexpr unsigned nbFilsMax = 8;
constexpr std::chrono::milliseconds intervalleSuivi{20};

// Ce qu'un travail annonce, relu par le fil qui suit ; l'arrêt est commun à tous.
class SuiviTravail : public Observateur {
 public:
  explicit SuiviTravail(const std::atomic<bool>& arret) : arret_(arret) {}
  void Avancer(long numLigne, std::uint64_t octetsLus, std::uint64_t) override {
    lignes.store(numLigne, std::memory_order_relaxed);
    octets.store(octetsLus, std::memory_order_relaxed);
  }
  bool Interrompre() override { return arret_.load(std::memory_order_relaxed); }

  std::atomic<long> lignes{0};
  std::atomic<std::uint64_t> octets{0};

 private:
  const std::atomic<bool>& arret_;
};

}  // namespace

unsigned TravauxParalleles::NbFilsDefaut() { return std::clamp(std::thread::hardware_concurrency(), 1u, nbFilsMax); }

void TravauxParalleles::Mener(const std::vector<Travail>& travaux, const std::vector<std::uint64_t>& poids,
                              unsigned nbFils, std::uint64_t octetsTotal, Observateur& observateur) {
  const std::size_t n = travaux.size();
  std::vector<std::size_t> ordre(n);
  std::iota(ordre.begin(), ordre.end(), std::size_t{0});
  // Les plus lourds d'abord : le dernier fil occupé n'a pas le plus gros travail à finir seul.
  std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
    return (a < poids.size() ? poids[a] : 0) > (b < poids.size() ? poids[b] : 0);
  });

  std::atomic<bool> arret{false};
  std::vector<std::unique_ptr<SuiviTravail>> suivis;
  for (std::size_t i = 0; i < n; ++i) suivis.push_back(std::make_unique<SuiviTravail>(arret));
  std::vector<std::exception_ptr> erreurs(n);
  std::mutex verrou;
  std::condition_variable signal;
  std::size_t prochain = 0;
  std::size_t nbFinis = 0;

  auto boucle = [&](unsigned fil) {
    for (;;) {
      std::size_t i = 0;
      {
        std::lock_guard<std::mutex> garde(verrou);
        if (prochain == n || arret.load()) return;
        i = ordre[prochain++];
      }
      try {
        travaux[i](*suivis[i], fil);
      } catch (...) {
        erreurs[i] = std::current_exception();
        arret.store(true);
      }
      std::lock_guard<std::mutex> garde(verrou);
      ++nbFinis;
      signal.notify_all();
    }
  };

  const std::size_t nbLances = std::min<std::size_t>(n, NbFils(nbFils));
  std::vector<std::thread> fils;
  auto annoncer = [&] {
    long lignes = 0;
    std::uint64_t octets = 0;
    for (const auto& s : suivis) {
      lignes += s->lignes.load(std::memory_order_relaxed);
      octets += s->octets.load(std::memory_order_relaxed);
    }
    observateur.Avancer(lignes, octets, octetsTotal);
  };
  bool interrompu = false;
  try {
    for (std::size_t f = 0; f < nbLances; ++f) fils.emplace_back(boucle, static_cast<unsigned>(f));
    std::unique_lock<std::mutex> garde(verrou);
    // Les travaux qui ne seront jamais pris (après un échec ou un arrêt) comptent pour finis.
    auto tousFinis = [&] { return nbFinis == n || (arret.load() && nbFinis + (n - prochain) == n); };
    while (!tousFinis()) {
      signal.wait_for(garde, intervalleSuivi);
      garde.unlock();
      annoncer();
      if (!arret.load() && observateur.Interrompre()) {
        interrompu = true;
        arret.store(true);
      }
      garde.lock();
    }
  } catch (...) {
    // Un observateur qui lève, ou un fil qui ne se crée pas : les autres s'arrêtent d'abord.
    arret.store(true);
    for (std::thread& f : fils) f.join();
    throw;
  }
  for (std::thread& f : fils) f.join();
  annoncer();
  // Un arrêt demandé pendant que les derniers travaux finissaient compte encore.
  if (!arret.load() && observateur.Interrompre()) interrompu = true;
  for (const std::exception_ptr& e : erreurs) {
    if (!e) continue;
    try {
      std::rethrow_exception(e);
    } catch (const Interruption&) {
      // L'arrêt commun, venu d'un échec ou d'une demande : ce n'est pas l'échec à dire.
    } catch (...) {
      throw;
    }
  }
  if (interrompu) throw Interruption();
  for (const std::exception_ptr& e : erreurs)
    if (e) std::rethrow_exception(e);
}

}  // namespace morvelle
