/*
 * AnalyserCreate fills the catalogue that TraiterInserts then uses, so it runs first; a null
 * output marks the analysis pass.
 */
#include "insertions/Moteur.h"

#include "analyse/AnalyseCreate.h"

namespace morvelle {

bool Moteur::AnalyserCreate() {
  insertTrouve_ = morvelle::AnalyserCreate(fScript_, catalogue_, fenetre_).insertTrouve;
  return catalogue_.nbTables() > 0;
}

void Moteur::TraiterInserts(bool enAnalyse) {
  resultat_ = morvelle::TraiterInserts(fScript_, enAnalyse ? nullptr : &fSortie_, catalogue_, fenetre_);
}

}  // namespace morvelle
