// Analyse d'une instruction INSERT assemblée : table, liste de colonnes, valeurs de chaque
// ligne de VALUES ; chaque valeur date qui prend part au parcours est convertie.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvelle {

class Catalogue;
struct Dialecte;
class ConvertisseurDate;
class Reecriture;
struct Instruction;
struct TableDate;

class AnalyseurInsert {
 public:
  // `reecriture` est nul pendant le parcours d'analyse. `dialecte` est celui du parcours, que
  // les lignes ordinaires peuvent changer en route : il est lu à chaque instruction.
  AnalyseurInsert(Catalogue& catalogue, ConvertisseurDate& convertisseur, Reecriture* reecriture,
                  const Dialecte& dialecte);

  // `posInsert` : position du mot INSERT dans le texte.
  void AnalyserInsert(const Instruction& instruction, std::size_t posInsert);

 private:
  bool LireListeColonnes(std::string_view texte, std::size_t& pos, const TableDate& table);
  void LireValeurs(const Instruction& instruction, std::size_t pos, TableDate& table);
  void TraiterValeur(std::string_view texte, std::size_t debut, std::size_t fin, int numValeur, TableDate& table);

  Catalogue& catalogue_;
  ConvertisseurDate& convertisseur_;
  Reecriture* reecriture_;
  const Dialecte& dialecte_;
  bool enAnalyse_;
  bool listeColonnes_ = false;
  // lienVal[n] : indice de la colonne date liée à la valeur n (à partir de 1), ou -1.
  std::vector<int> lienVal_;
  std::string cle_;
};

}  // namespace morvelle
