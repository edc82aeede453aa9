// Bornes des partitions sur une colonne date, lues dans les définitions de tables au fil du
// script : PostgreSQL (PARTITION BY de la table mère, CREATE TABLE … PARTITION OF et ALTER TABLE …
// ATTACH PARTITION … FOR VALUES des partitions) ; MariaDB et MySQL (PARTITION BY RANGE|LIST
// [COLUMNS] et ses PARTITION … VALUES LESS THAN|IN, écrits en clair ou dans un commentaire
// exécutable /*!50500 … */). En mise à jour, les dates des bornes d'une clé choisie sont décalées
// comme les rangées, et une rangée que le décalage sort de sa partition est signalée.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "moteur/dates/ConvertisseurDate.h"
#include "moteur/sql/Jeton.h"
#include "moteur/sql/RapportPasse.h"
#include "moteur/sql/TablesPartitionnees.h"

namespace morvelle {

class Catalogue;
class TamponSortie;

class Partitions {
 public:
  // `sortie` : nul quand rien ne s'écrit. `cataloguer` : les définitions entrent au catalogue ;
  // `ecrire` : mise à jour.
  Partitions(Catalogue& catalogue, TamponSortie* sortie, const ReglagesDates& dates, RapportPasse& rapport,
             bool cataloguer, bool ecrire);

  // Jeton d'une instruction autre qu'un INSERT, un COPY ou du code, ou d'entre deux instructions ;
  // `texte` : ses octets (vide quand ils ne sont plus en mémoire) ; `debut` : le lecteur y
  // commence une instruction. Vrai quand la table en cours de définition est une partition
  // (CREATE TABLE … PARTITION OF) qui prend les colonnes date de sa table mère, mereACataloguer().
  bool Lire(const Jeton& j, std::string_view texte, bool debut);
  int mereACataloguer() const { return mereACataloguer_; }
  // Une définition est en cours : tous ses jetons comptent. Sinon, seul celui qui en commence une.
  bool enInstruction() const { return etape_ != Etape::hors; }

  // Des rangées peuvent sortir de leur partition.
  bool actives() const { return actives_; }
  // Une date valide `lue` d'une rangée de `table`, colonne `champ`, que la mise à jour décale :
  // `valeur` telle que le script l'écrit (son heure compte, gardée telle quelle).
  void VerifierRangee(int table, int champ, std::string_view valeur, Jours lue, long ligne);

 private:
  using Instant = TablesPartitionnees::Instant;
  using Borne = TablesPartitionnees::Borne;

  enum class Etape : std::uint8_t {
    hors,            // rien à lire jusqu'à la prochaine instruction
    createTete,      // CREATE …, TABLE attendu
    alterTete,       // ALTER, TABLE attendu
    avantNom,        // IF NOT EXISTS, ONLY, puis le nom
    nom,             // le nom de la table
    corps,           // les clauses qui suivent le nom
    colonnes,        // la liste des colonnes, passée
    sauter,          // parenthèses passées (sous-partitions, options, hachage)
    partition,       // après PARTITION : OF ou BY
    nomMere,         // PARTITION OF nom
    attach,          // ATTACH : PARTITION attendu
    nomEnfant,       // ATTACH PARTITION nom
    methode,         // PARTITION BY RANGE|LIST|HASH|KEY [COLUMNS]
    cles,            // ( clé, … )
    apresCles,       // PARTITIONS n, SUBPARTITION BY …, ( définitions )
    forValues,       // FOR : VALUES attendu
    spec,            // après FOR VALUES : IN, FROM, TO, WITH
    bornes,          // dans les parenthèses d'une liste de bornes
    definitions,     // MariaDB : ( PARTITION p VALUES …, … )
    ajout,           // ALTER … ADD : PARTITION attendu
    ajoutPartition,  // ALTER … ADD PARTITION : ( définitions )
    reorganise,      // ALTER … REORGANIZE PARTITION … INTO ( définitions )
  };
  enum class Attente : std::uint8_t { rien, valeurs, moinsQue, dans, de, a, hachage };

  // Les jetons d'un élément de clé ou de borne.
  struct Element {
    int nbJetons = 0;
    int nbChaines = 0;
    long ligne = 0;
    Jeton premier;
    std::string textePremier;
    Jeton chaine;
    std::string texteChaine;
    bool appel = false;                     // un « ( » suit le premier jeton
    std::vector<std::string> identifiants;  // CleNom des noms
  };

  void Commencer(const Jeton& j, std::string_view texte);
  bool Continue(const Jeton& j, std::string_view texte) const;
  void Traiter(const Jeton& j, std::string_view texte);
  void Finir();
  void LireCommentaire(const Jeton& j, std::string_view texte);
  // Un jeton de plus du nom en cours ; faux quand `j` n'en est plus (le nom est complet).
  bool LireNom(const Jeton& j, std::string_view texte);
  int Resoudre(const std::string& nom) const;
  int TableCourante();

  void ListeFermee(const Jeton& j);
  void TerminerNomMere();
  void AjouterACle(const Jeton& j, std::string_view texte);
  void FinirCle();
  void DefinirMere();
  void CommencerPartitionPg();
  void FinirPartitionPg();
  // « ( » des définitions de MariaDB ; `bas` : le bas de la première.
  void CommencerDefinitions(const Borne& bas);
  void CommencerDefinition();
  void FinirDefinition();
  void CommencerBornes(Attente sorte, const Jeton& parenthese, Etape retour);
  void AjouterABorne(const Jeton& j, std::string_view texte);
  void FinirElement();
  // Lit (et décale) la borne `e` à la place `k` de la clé ; faux quand elle ne se lit pas.
  bool LireBorne(const Element& e, std::size_t k, Borne& borne);
  // Colonne date de la table dont les bornes décident, pour la clé `k`, ou -1.
  int ChampDeCle(std::size_t k) const;
  bool Choisi(int champ) const;
  // Remplace le jeton dans la sortie ; faux quand il est déjà écrit.
  bool Remplacer(const Jeton& j, std::string_view texte);
  void Retenir(std::uint64_t depuis);
  void Relacher();

  void Noter(int table, int champ, long ligne, std::string_view texte, Raison raison);
  void SignalerNonDecalee(int table, int champ, long ligne);
  void SignalerHors(int table, int champ, long ligne, std::string_view texte);

  Catalogue& catalogue_;
  TamponSortie* sortie_;
  ReglagesDates dates_;
  ConvertisseurDate convertisseur_;
  RapportPasse& rapport_;
  bool cataloguer_;
  bool ecrire_;
  TablesPartitionnees tables_;
  bool actives_ = false;  // mise à jour, et une table mère connue
  std::string nouveau_;

  // Instruction en cours
  Etape etape_ = Etape::hors;
  bool alter_ = false;
  int profondeur_ = 0;
  int profondeurRetour_ = 0;  // sauter : profondeur où l'on reprend `retour_`
  Etape retour_ = Etape::corps;
  int motsASauter_ = 0;
  bool modification_ = false;  // ALTER … DROP|COALESCE|… PARTITION : la liste change
  std::string nom_;
  std::uint64_t finNom_ = 0;
  std::string nomTable_;
  int table_ = -1;
  bool listeVue_ = false;
  int mere_ = -1;             // PostgreSQL : la table mère de la partition
  int enfant_ = -1;           // PostgreSQL : la table qu'est la partition
  bool enfantLu_ = false;     // FOR VALUES ou DEFAULT peuvent suivre
  bool partitionDe_ = false;  // CREATE TABLE … PARTITION OF
  bool defautEnAttente_ = false;
  int mereACataloguer_ = -1;
  bool retenu_ = false;
  bool abandon_ = false;  // la sortie n'est plus retenue : plus rien ne se remplace
  std::uint64_t debutRetenue_ = 0;

  // PARTITION BY
  TablesPartitionnees::Methode methode_ = TablesPartitionnees::Methode::intervalle;
  std::vector<TablesPartitionnees::Cle> cles_;
  int profondeurCles_ = 0;
  Element element_;
  bool sousPartition_ = false;

  // Partition en cours et ses bornes
  TablesPartitionnees::Partition partition_;
  bool enPartitionPg_ = false;
  bool enDefinition_ = false;
  bool signalee_ = false;
  int mereBornes_ = -1;   // la table mère dont la clé s'applique
  int tableBornes_ = -1;  // la table dont les colonnes choisies décident du décalage
  Borne dernierHaut_;
  Attente attente_ = Attente::rien;
  Attente sorte_ = Attente::rien;
  int profondeurBornes_ = 0;
  int profondeurElement_ = 0;
  std::size_t position_ = 0;
  int profondeurDefinitions_ = 0;
};

}  // namespace morvelle
