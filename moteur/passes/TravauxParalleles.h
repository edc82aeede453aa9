// Travaux indépendants menés sur quelques fils et suivis depuis le fil qui les lance : lui seul
// parle à l'observateur (avancement cumulé de tous les travaux, arrêt demandé), un appel à la
// fois ; les fils ne font que travailler.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace morvelle {

class Observateur;

class TravauxParalleles {
 public:
  // Un travail reçoit son suivi : un Observateur qui note son avancement et dit l'arrêt commun.
  using Travail = std::function<void(Observateur& suivi)>;

  // Fils de travail par défaut : un par cœur, 8 au plus.
  static unsigned NbFilsDefaut();

  // Mène les travaux sur au plus `nbFils` fils (0 : NbFilsDefaut()), les plus lourds (`poids`)
  // d'abord, et rend quand tous sont finis. L'observateur reçoit la somme des lignes et des
  // octets de tous les travaux, sur `octetsTotal`, et il est interrogé toutes les 20 ms au plus,
  // et encore à la fin.
  // Un échec arrête les autres travaux : celui du premier travail en échec, dans l'ordre donné,
  // ressort. Un arrêt demandé lève Interruption.
  static void Mener(const std::vector<Travail>& travaux, const std::vector<std::uint64_t>& poids, unsigned nbFils,
                    std::uint64_t octetsTotal, Observateur& observateur);
};

}  // namespace morvelle
