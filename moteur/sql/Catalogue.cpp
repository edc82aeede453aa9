/*
 * Builds the list of date columns found in table definitions and answers searches and date
 * summaries on it. A table is registered first, then its columns, each added to the last table and
 * given the next entry number. Two indexes, by full name and by last part, hold positions in
 * `tables` and serve the searches. The list methods walk tables and columns in that same order, so
 * a result's position matches the entry number.
 */
#include "moteur/sql/Catalogue.h"

#include "moteur/sql/LexeurNoms.h"
#include "moteur/sql/Selection.h"
#include "moteur/texte/Texte.h"

namespace morvelle {

// Only the start of the name is compared: DATETIME2 passes through DATE, while TIMESTAMP needs
// `horodatages`.
bool TypeDate(std::string_view type, bool horodatages) {
  const std::string cle = CleNom(type);
  return CommencePar(cle, "DATE") || (horodatages && CommencePar(cle, "TIMESTAMP"));
}

void TableDate::EnregistrerChamp(int rang, std::string_view nom) {
  ChampDate champ;
  champ.nomChamp = nom;
  champ.cle = CleNom(nom);
  champ.rangChamp = rang;
  champs.push_back(std::move(champ));
  // Ranks start at 1 and skipped ranks stay at -1: a first date column at rank 3 gives -1, -1, -1,
  // 0.
  if (indiceParRang.size() <= static_cast<std::size_t>(rang)) indiceParRang.resize(rang + 1, -1);
  // Un nom de colonne répété garde son premier rang : la première correspondance l'emporte.
  const int indice = static_cast<int>(champs.size()) - 1;
  if (indiceParRang[rang] < 0) indiceParRang[rang] = indice;
  // emplace leaves a known key alone, so a repeated name is stored in `champs` but the search
  // still returns its first column.
  indiceParCle.emplace(champs.back().cle, indice);
}

int TableDate::ChercherChamp(std::string_view cleColonne) const {
  const auto i = indiceParCle.find(std::string(cleColonne));
  return i == indiceParCle.end() ? -1 : i->second;
}

TableDate& Catalogue::EnregistrerTable(std::string_view nomTable) {
  TableDate table;
  table.nomTable = RognerGauche(nomTable);
  table.cle = CleNom(table.nomTable);
  table.cleCourte = CleCourte(table.nomTable);
  const std::size_t indice = tables.size();
  parCle_.emplace(table.cle, indice);
  const auto [courte, nouvelle] = parCleCourte_.emplace(table.cleCourte, indice);
  // A.T then B.T makes T ambiguous for good; A.T twice keeps the first. The sentinel is tested
  // before it could be used as an index into `tables`.
  if (!nouvelle && courte->second != ambigue && tables[courte->second].cle != table.cle) courte->second = ambigue;
  tables.push_back(std::move(table));
  return tables.back();
}

void Catalogue::EnregistrerChamp(int rang, std::string_view nom) {
  // A table must have been registered before, as back() needs a non-empty list.
  TableDate& table = tables.back();
  table.EnregistrerChamp(rang, nom);
  table.champs.back().entree = nbChamps_++;
}

// The table must not belong to this catalogue: adding to `tables` can move its elements and leave
// the reference dangling.
void Catalogue::Reprendre(const TableDate& table) {
  EnregistrerTable(table.nomTable);
  for (const ChampDate& champ : table.champs) {
    EnregistrerChamp(champ.rangChamp, champ.nomChamp);
    ChampDate& repris = tables.back().champs.back();
    repris.champChoisi = champ.champChoisi;
    repris.releve = champ.releve;
  }
}

// The pointer holds only until a table is added; LecteurScript turns it into an index at once.
const TableDate* Catalogue::ChercherTable(std::string_view cle, std::string_view courte) const {
  if (const auto t = parCle_.find(std::string(cle)); t != parCle_.end()) return &tables[t->second];
  // Pas de nom entier identique : la dernière partie suffit quand elle ne désigne qu'un nom.
  const auto t = parCleCourte_.find(std::string(courte));
  if (t == parCleCourte_.end() || t->second == ambigue) return nullptr;
  return &tables[t->second];
}

const TableDate* Catalogue::ChercherNom(std::string_view nom) const {
  return ChercherTable(CleNom(nom), CleCourte(nom));
}

std::vector<std::string> Catalogue::EntreesChamps() const {
  std::vector<std::string> entrees;
  entrees.reserve(nbChamps_);
  for (const TableDate& table : tables)
    for (const ChampDate& champ : table.champs) entrees.push_back(Entree(table, champ));
  return entrees;
}

void Catalogue::Choisir(const Selection& selection) {
  // Every earlier choice is overwritten, not added to.
  for (TableDate& table : tables)
    for (ChampDate& champ : table.champs) champ.champChoisi = selection.Contient(champ.entree, Entree(table, champ));
}

void Catalogue::OublierDates() {
  for (TableDate& table : tables)
    for (ChampDate& champ : table.champs) champ.releve = ExtremesSemaine{};
}

std::vector<std::optional<Intervalle>> Catalogue::Intervalles() const {
  std::vector<std::optional<Intervalle>> intervalles;
  intervalles.reserve(nbChamps_);
  for (const TableDate& table : tables)
    for (const ChampDate& champ : table.champs) intervalles.push_back(champ.releve.intervalle());
  return intervalles;
}

std::vector<Catalogue::Apercu> Catalogue::Apercevoir(const Selection& selection, const ReglagesDates& dates) const {
  std::vector<Apercu> apercu;
  apercu.reserve(nbChamps_);
  for (const TableDate& table : tables)
    for (const ChampDate& champ : table.champs) {
      Apercu a;
      a.avant = champ.releve.intervalle();
      // The given selection decides here, not `champChoisi`, so a preview leaves the catalogue's
      // own choice as it was.
      a.choisi = selection.Contient(champ.entree, Entree(table, champ));
      if (a.choisi)
        a.apres = champ.releve.Decaler(dates);
      else
        a.apres.intervalle = a.avant;
      apercu.push_back(std::move(a));
    }
  return apercu;
}

std::optional<Jours> Catalogue::PlusRecente(const Selection& selection) const {
  std::optional<Jours> plus;
  for (const TableDate& table : tables)
    for (const ChampDate& champ : table.champs) {
      if (!selection.Contient(champ.entree, Entree(table, champ))) continue;
      const std::optional<Jours> d = champ.releve.plusRecente();
      // A column without dates gives no value and cannot replace a date already found.
      if (d && (!plus || *d > *plus)) plus = d;
    }
  return plus;
}

}  // namespace morvelle
