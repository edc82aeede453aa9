// Catalogue des colonnes date trouvées dans les définitions de tables, et liste des champs qui
// en découle (une entrée « Table.colonne » par colonne, dans l'ordre du script).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "moteur/dates/ExtremesSemaine.h"
#include "moteur/dates/Jours.h"
#include "moteur/dates/ReglagesDates.h"

namespace morvelle {

struct Selection;

struct ChampDate {
  std::string nomChamp;    // tel qu'écrit dans le script, rien de rogné
  std::string cle;         // CleNom(nomChamp), pour la recherche
  int rangChamp = 0;       // rang de l'élément dans la définition, à partir de 1
  std::size_t entree = 0;  // rang de l'entrée dans la liste des champs
  bool champChoisi = false;
  // Dates relevées ; vide tant qu'aucune date n'a été vue.
  ExtremesSemaine releve;

  void Relever(Jours d) { releve.Relever(d); }
};

struct TableDate {
  std::string nomTable;   // tel qu'écrit, blancs de tête ôtés
  std::string cle;        // nom entier sans guillemets d'identifiant, en majuscules : « PUBLIC.T »
  std::string cleCourte;  // sa dernière partie : « T »
  std::vector<ChampDate> champs;
  // indiceParRang[r] : indice dans `champs` de la colonne de rang r, ou -1 ; sert aux
  // instructions sans liste de colonnes, où les valeurs suivent l'ordre de la définition.
  std::vector<int> indiceParRang;
  // Première colonne de chaque clé : une tête d'INSERT de milliers de colonnes se relie sans
  // parcourir la table pour chacune.
  std::unordered_map<std::string, int> indiceParCle;

  void EnregistrerChamp(int rang, std::string_view nom);
  // Première colonne date de même clé, ou -1.
  int ChercherChamp(std::string_view cleColonne) const;
  int ChampAuRang(std::size_t rang) const { return rang < indiceParRang.size() ? indiceParRang[rang] : -1; }
};

class Catalogue {
 public:
  void Vider() {
    tables.clear();
    parCle_.clear();
    parCleCourte_.clear();
    nbChamps_ = 0;
    nbHorodatagesNonComptes_ = 0;
  }
  // Enregistre une table à sa première colonne date ; les homonymes s'ajoutent aussi, mais la
  // recherche ne trouve que le premier.
  TableDate& EnregistrerTable(std::string_view nomTable);
  // Ajoute une colonne date à la dernière table enregistrée et lui donne son entrée.
  void EnregistrerChamp(int rang, std::string_view nom);
  // Reprend à la suite une table d'un autre catalogue : ses champs prennent les entrées suivantes
  // et gardent leur relevé et leur choix.
  void Reprendre(const TableDate& table);

  // Table nommée par `cle` (CleNom du nom lu, qualifié ou non), ou nullptr. Un nom qualifié
  // (« public.t ») et le même nom sans qualification désignent la même table quand une seule
  // table du catalogue a cette dernière partie ; sinon le nom entier doit correspondre.
  // `cleCourte` : la clé de sa dernière partie (CleCourte du nom lu).
  const TableDate* ChercherTable(std::string_view cle, std::string_view cleCourte) const;
  TableDate* ChercherTable(std::string_view cle, std::string_view cleCourte) {
    return const_cast<TableDate*>(static_cast<const Catalogue*>(this)->ChercherTable(cle, cleCourte));
  }

  // La même, à partir du nom tel qu'un script l'écrit.
  const TableDate* ChercherNom(std::string_view nom) const;

  std::size_t nbTables() const { return tables.size(); }
  std::size_t nbLignesCh() const { return nbChamps_; }
  // « Table.colonne » de chaque entrée de la liste des champs, dans l'ordre du catalogue.
  std::vector<std::string> EntreesChamps() const;
  static std::string Entree(const TableDate& table, const ChampDate& champ) {
    return table.nomTable + "." + champ.nomChamp;
  }

  // Colonnes TIMESTAMP… des définitions laissées hors du catalogue (sans --horodatages).
  void NoterHorodatageNonCompte() { ++nbHorodatagesNonComptes_; }
  std::size_t nbHorodatagesNonComptes() const { return nbHorodatagesNonComptes_; }

  // Le choix des champs d'une mise à jour.
  void Choisir(const Selection& selection);
  // Dates relevées oubliées, avant un nouveau relevé.
  void OublierDates();

  // Une entrée par champ ; vide quand aucune date n'a été relevée.
  std::vector<std::optional<Intervalle>> Intervalles() const;

  // Ce qu'une mise à jour ferait des dates relevées de chaque champ, sans rien lire.
  struct Apercu {
    std::optional<Intervalle> avant;  // vide quand aucune date n'a été relevée
    bool choisi = false;
    // Les dates d'un champ choisi après le décalage ; d'un autre champ, les mêmes.
    ExtremesSemaine::Decale apres;
  };
  std::vector<Apercu> Apercevoir(const Selection& selection, const ReglagesDates& dates) const;

  // La plus récente date relevée dans les champs choisis ; vide quand ils n'en ont aucune.
  std::optional<Jours> PlusRecente(const Selection& selection) const;

  std::vector<TableDate> tables;

 private:
  // Index des tables, pour que la recherche ne dépende pas du nombre de tables : la première
  // table de chaque clé, et pour chaque dernière partie la première table qui la porte, ou
  // `ambigue` quand des tables de noms entiers différents la partagent.
  static constexpr std::size_t ambigue = ~std::size_t{0};
  std::unordered_map<std::string, std::size_t> parCle_;
  std::unordered_map<std::string, std::size_t> parCleCourte_;
  std::size_t nbChamps_ = 0;
  std::size_t nbHorodatagesNonComptes_ = 0;
};

// Le type d'une colonne date, tel qu'écrit dans sa définition : son nom, sans guillemets
// d'identifiant (« "date" », « [datetime] »), commence par DATE, ou par TIMESTAMP avec les
// horodatages.
bool TypeDate(std::string_view type, bool horodatages);

}  // namespace morvelle
