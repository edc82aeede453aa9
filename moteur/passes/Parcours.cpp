#include "moteur/passes/Parcours.h"

#include <algorithm>
#include <optional>

#include "moteur/fichiers/EcritureDeFond.h"
#include "moteur/fichiers/SourceScript.h"
#include "moteur/passes/Interruption.h"
#include "moteur/passes/Observateur.h"
#include "moteur/sql/Lexeur.h"
#include "moteur/sql/RapportPasse.h"
#include "moteur/texte/TamponLecture.h"
#include "moteur/texte/TamponSortie.h"

namespace morvelle {

namespace {
// Au-delà, une valeur n'est plus retenue en mémoire : ce n'est pas une date, elle reste telle
// quelle. La mémoire du parcours reste ainsi bornée quelle que soit la longueur des lignes.
constexpr std::uint64_t valeurRetenueMax = std::uint64_t{16} << 20;
}  // namespace

ResultatParcours Parcourir(SourceScript& source, SortieScript* sortie, Catalogue& catalogue,
                           const ParametresLecture& parametres, const ReglagesDates& dates, RapportPasse& rapport,
                           Observateur& observateur, std::size_t tailleBloc) {
  observateur.Commencer();
  source.Ouvrir();
  TamponLecture entree(source, tailleBloc > 0 ? tailleBloc : TamponLecture::tailleBlocDefaut);
  // L'écriture de fond survit au tampon qui la remplit : il l'attend en se terminant.
  std::optional<EcritureDeFond> ecriture;
  std::optional<TamponSortie> tampon;
  if (sortie != nullptr) {
    ecriture.emplace(*sortie);
    tampon.emplace(*ecriture, entree);
  }
  TamponSortie* ts = tampon ? &*tampon : nullptr;
  Lexeur lexeur(entree, ts);
  LecteurScript lecteur(lexeur, ts, catalogue, parametres, dates, rapport);
  while (!lecteur.Avancer()) {
    std::uint64_t garder = lexeur.retenue();
    if (entree.fin() - garder > valeurRetenueMax && lexeur.epingle()) {
      lecteur.AbandonnerValeur();
      garder = lexeur.retenue();
    }
    if (ts != nullptr) {
      ts->AvantRemplissage(garder);
      garder = std::min(garder, ts->copie());
    }
    entree.Remplir(garder);
    observateur.Avancer(lexeur.nbLignesLues(), source.OctetsLus(), source.Taille());
    if (observateur.Interrompre()) throw Interruption();
  }
  source.VerifierInchange();
  if (ts != nullptr) ts->Terminer(lexeur.derniereLigneOuverte());
  source.Fermer();
  observateur.Avancer(lexeur.nbLignesLues(), source.OctetsLus(), source.Taille());
  ResultatParcours resultat;
  resultat.insertTrouve = lecteur.insertTrouve();
  resultat.tablesInconnues = lecteur.tablesInconnues();
  return resultat;
}

}  // namespace morvelle
