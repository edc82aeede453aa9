// Lecture des définitions de tables du script de création et catalogue de leurs colonnes date.
#pragma once

#include <string_view>

namespace morvelle {

class Catalogue;
class FichierLecture;
class InterfaceFenetre;
struct Instruction;

struct ResultatCreate {
  bool insertTrouve = false;  // une ligne hors définitions contient INSERT
};

// Ouvre fScript, le lit en entier, le ferme ; remplit le catalogue et la liste des champs.
// Lève ErreurFichier (le fichier est alors fermé).
ResultatCreate AnalyserCreate(FichierLecture& fScript, Catalogue& catalogue, InterfaceFenetre& fenetre);

// Une définition assemblée : nom de la table et colonnes date, enregistrés dans le catalogue.
// `posTable` est la position du mot TABLE dans le texte.
void AnalyserDefinition(std::string_view instr, std::size_t posTable, bool antislash, Catalogue& catalogue);

}  // namespace morvelle
