// Lecture des instructions d'un script à partir des jetons du lexeur : définitions de tables
// (catalogue des colonnes date), INSERT et REPLACE (valeurs de chaque rangée, ou de chaque
// colonne de SET), blocs COPY, réglages du dialecte ; les routines (fonctions, procédures,
// déclencheurs…) sont du code, passé sans rien en lire. Les valeurs des colonnes date qui
// prennent part au parcours sont relevées ou décalées au fil de la lecture ; rien d'autre du texte
// n'est touché.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "moteur/dates/ConvertisseurDate.h"
#include "moteur/dates/ModeleDate.h"
#include "moteur/sql/Catalogue.h"
#include "moteur/sql/EntreInstructions.h"
#include "moteur/sql/EnveloppeDate.h"
#include "moteur/sql/Jeton.h"
#include "moteur/sql/Lexeur.h"
#include "moteur/sql/Partitions.h"
#include "moteur/sql/RapportPasse.h"
#include "moteur/sql/SuiviRoutine.h"

namespace morvelle {

class TamponSortie;
struct Selection;

struct ParametresLecture {
  bool cataloguer = false;               // les définitions entrent au catalogue à mesure qu'elles viennent
  bool relever = false;                  // relevé des intervalles
  bool ecrire = false;                   // mise à jour : les dates choisies sont décalées dans la sortie
  bool releverEcrites = false;           // mise à jour : relevé des dates telles qu'écrites
  bool horodatages = false;              // les colonnes TIMESTAMP… sont des colonnes date
  const Selection* selection = nullptr;  // choix des champs catalogués en route
  // Valeurs sautées d'un coup, date lue sur place, tête d'INSERT déjà vue : sans eux, tout se lit
  // jeton par jeton, pour le même résultat.
  bool cheminsRapides = true;
};

class LecteurScript : private EntreInstructions {
 public:
  // Le lexeur lui demande s'il est entre deux instructions, tant qu'il existe.
  LecteurScript(Lexeur& lexeur, TamponSortie* sortie, Catalogue& catalogue, const ParametresLecture& parametres,
                const ReglagesDates& dates, RapportPasse& rapport);
  ~LecteurScript();
  LecteurScript(const LecteurScript&) = delete;
  LecteurScript& operator=(const LecteurScript&) = delete;

  // Lit les jetons jusqu'à ce que le lexeur attende la suite du script (faux) ou jusqu'à la fin
  // du texte (vrai).
  bool Avancer();

  // La valeur en cours est trop longue pour être une date : elle n'est plus retenue en mémoire
  // et reste telle quelle.
  void AbandonnerValeur();

  bool insertTrouve() const { return insertTrouve_; }
  // Tables qu'un INSERT a nommées quand elles étaient inconnues (elles peuvent être définies plus
  // loin), telles qu'écrites.
  const std::vector<std::string>& tablesInconnues() const { return tablesInconnues_; }

 private:
  enum class Etat : std::uint8_t {
    entre,
    autre,
    reglage,
    createTete,
    createNom,
    createItems,
    code,
    insertTete,  // de insertTete à insertReste : un INSERT ou un REPLACE
    insertListe,
    insertAvantRangee,
    insertRangee,
    insertApresRangee,
    insertEntreRangees,
    insertSetNom,
    insertSetValeur,
    insertReste,
    insertSuite,  // rangées finies à une fin de ligne : la suivante peut les continuer par « , »
    copieTete,
    copieListe,
    copieAvantDonnees,
    copieDonnees,
  };

  bool entreInstructions() const override { return etat_ == Etat::entre; }
  bool EnInsert() const { return etat_ >= Etat::insertTete && etat_ <= Etat::insertReste; }
  void Traiter(const Jeton& j);
  void TraiterCommande();
  void Commencer(const Jeton& j);
  void Terminer();
  // Le texte finit : une instruction ou un jeton restés ouverts vont au compte rendu.
  void NoterFinTexte();
  bool InstructionOuverte() const;
  // Parenthèses et dernier octet de la ligne, pour les règles de fin d'instruction.
  void Compter(const Jeton& j);
  bool FinInsert(const Jeton& j) const;
  bool FinCreate(const Jeton& j) const;

  // Bornes de la mémoire retenue, vues chaque fois que le lexeur attend la suite : la tête
  // d'INSERT retenue pour être reconnue, les fins de ligne qui attendent une valeur.
  void BornerRetenues();
  // Les noms de la tête d'INSERT passent la longueur d'un nom : l'instruction n'est pas lue.
  void VerifierEntete(const Jeton& j);
  // Blancs et commentaires avant une valeur date : la valeur n'a pas encore commencé, rien
  // n'a à être retenu avant la suite.
  void AvancerEpingle();
  void TraiterCreate(const Jeton& j);
  void TraiterInsert(const Jeton& j);
  void TraiterCopie(const Jeton& j);
  void TraiterReglage(const Jeton& j);
  void TraiterCode(const Jeton& j);
  // Un mot de la tête d'un CREATE ou d'un ALTER, avant TABLE : la routine commence-t-elle ?
  bool LireTeteRoutine(const Jeton& j);
  void LireTeteInsert(const Jeton& j);
  // L'INSERT fini n'a pu être lu : sa table prend part au parcours, ses valeurs non.
  bool TablePrendPart() const;
  void SignalerNonLue();

  // Groupe de jetons collés : un nom tel que « public.t » ou « "a"."b" ».
  void Grouper(const Jeton& j, std::string& groupe);
  // Texte d'un jeton tel qu'il s'écrit (sans ses CR seuls) ; vide quand il est trop long.
  std::string_view Mot(const Jeton& j);
  std::string motSansCR_;
  void ChercherTable(const std::string& nom);
  void OublierTable();
  // Un élément de plus de la liste des colonnes ; vrai à la « ) » qui la ferme.
  bool LireListeColonnes(const Jeton& j);
  void AjouterAElement(const Jeton& j);
  bool PrendPart(const TableDate& table, int c) const;
  // La colonne date nommée `element` dans la table lue, si elle prend part au parcours ; sinon -1.
  int ChampPrenantPart(const std::string& element) const;
  void AjouterColonne(const std::string& element);
  void PreparerLiens();
  int ChampDeValeur(int n) const {
    return static_cast<std::size_t>(n) < lienVal_.size() ? lienVal_[static_cast<std::size_t>(n)] : -1;
  }
  void CommencerRangee();
  void CommencerValeur();
  void EpinglerValeur();
  bool ValeurRapide();
  bool DateSimple(int c, std::uint64_t debut, std::uint64_t fin);
  void FinirValeur(bool finTexte);
  // `finsDeLigne` : la valeur contient un LF ou un CR ; ce n'est pas une date.
  void Convertir(int c, std::uint64_t debut, std::uint64_t fin, long ligne, bool finsDeLigne);
  // La date d'une valeur enveloppée : seule sa chaîne est lue et remplacée.
  void ConvertirEnveloppe(int c);
  // La date `texte`, les octets [debut, fin), lue par `lecteur` (ConvertisseurDate ou ModeleDate) ;
  // `valeur`, la valeur entière, est ce que le compte rendu montre quand elle n'est pas une date.
  template <typename Lecteur>
  void ConvertirPar(const Lecteur& lecteur, int c, std::uint64_t debut, std::uint64_t fin, std::string_view texte,
                    std::string_view valeur, long ligne);
  template <typename Lecteur>
  [[gnu::always_inline]] void Noter(const Lecteur& lecteur, int c, const LectureDate& r, std::string_view ecrit,
                                    std::string_view valeur, long ligne);
  const ModeleDate& Modele(std::string_view texte);
  void Signaler(int c, std::string_view texte, long ligne, Raison raison);
  void EnregistrerColonne(int rang, std::string_view nom);
  // Les jetons des définitions et de ce qui les sépare vont aussi aux partitions ; les rangées,
  // les blocs COPY et les réglages n'y passent pas, et hors d'une définition seul un CREATE ou un
  // ALTER en tête d'instruction (`debut`) en commence une.
  void SuivrePartitions(const Jeton& j, bool debut);
  // Hors du chemin de chaque date : une table partitionnée est rare.
  [[gnu::cold, gnu::noinline]] void VerifierPartition(int c, std::string_view valeur, Jours lue, long ligne);
  void CataloguerPartition(int mere);

  Lexeur& lex_;
  TamponSortie* sortie_;
  Catalogue& catalogue_;
  ParametresLecture param_;
  ReglagesDates dates_;
  ConvertisseurDate convertisseur_;
  // L'ordre des parties imposé par le style d'un CONVERT.
  ConvertisseurDate convertisseurAmj_;
  ConvertisseurDate convertisseurJma_;
  RapportPasse& rapport_;
  bool insertTrouve_ = false;
  std::vector<std::string> tablesInconnues_;

  Etat etat_ = Etat::entre;
  Etat etatSuspendu_ = Etat::entre;  // état repris par la virgule d'une ligne suivante
  // Instruction en cours
  long ligneInstruction_ = 0;
  long nbOuvr_ = 0;
  long nbFerm_ = 0;
  char dernier_ = 0;  // dernier octet significatif de la ligne (hors commentaire --)
  bool valuesVu_ = false;
  bool parentheseApresValues_ = false;
  int profondeur_ = 0;
  std::string groupe_;  // nom en cours de lecture
  std::uint64_t finGroupe_ = 0;
  std::string element_;  // élément en cours d'une liste de colonnes

  // Définition de table
  enum class Item : std::uint8_t { avant, nom, marche } item_ = Item::avant;
  int motsIfNotExists_ = 0;
  std::string nomTable_;
  bool tableEnregistree_ = false;
  int rang_ = 0;
  long itemOuvr_ = 0;
  long itemFerm_ = 0;

  // Tête d'un CREATE ou d'un ALTER qui peut être une routine, et la routine lue
  bool alter_ = false;
  bool routinePossible_ = false;
  bool apresType_ = false;  // TYPE : une routine s'il est suivi de BODY
  int etapeDefiner_ = 0;    // DEFINER = utilisateur : 1 DEFINER vu, 2 « = » vu, 3 dans l'utilisateur
  SuiviRoutine routine_;

  // INSERT / COPY : table et correspondance des valeurs
  int table_ = -1;
  // Tête d'un INSERT : les modificateurs, le nom, puis ce qui vient avant la liste ou VALUES
  int motsASauter_ = 0;  // AS alias, OVERRIDING SYSTEM VALUE
  enum class Tete : std::uint8_t { avantNom, nom, apresNom } tete_ = Tete::avantNom;
  bool groupeASauter_ = false;  // PARTITION (…), WITH (…)
  bool apresWith_ = false;
  bool rangeeLue_ = false;    // une rangée ou une colonne de SET a commencé
  bool sansRangees_ = false;  // INSERT … SELECT, DEFAULT VALUES : rien à lire
  bool liste_ = false;
  bool listeVue_ = false;
  std::vector<int> lienVal_;  // lienVal_[n] : colonne date de la valeur n (à partir de 1), ou -1
  int numValeur_ = 0;
  int champValeur_ = -1;
  int profondeurValeur_ = 0;
  bool valeurCommencee_ = false;
  bool valeurEpinglee_ = false;
  std::uint64_t debutValeur_ = 0;
  std::uint64_t finValeur_ = 0;
  long ligneValeur_ = 0;
  bool valeurSaut_ = false;  // un LF ou un CR dans la valeur en cours
  std::string nouveau_;
  EnveloppeDate enveloppe_;
  // Un export répète le même modèle de TO_DATE à chaque rangée : il ne s'analyse qu'une fois.
  std::string texteModele_;
  std::optional<ModeleDate> modele_;

  // COPY
  int etapeCopie_ = 0;  // 0 nom, 1 après le nom, 2 FROM vu, 3 STDIN vu
  bool champSuivantTab_ = false;

  // Têtes d'INSERT déjà lues (de INSERT à la « ( » de la première rangée) : un export répète la
  // même tête à chaque ligne, elle ne se relit pas. Trouvées par l'empreinte de leur forme, les
  // moins récemment vues oubliées au-delà d'un nombre et d'une taille.
  struct EnteteConnue {
    FormeEntete tete;
    int table = -1;
    bool liste = false;
    std::vector<int> lienVal;
    long nbOuvr = 0;
    long nbFerm = 0;
    std::uint64_t vue = 0;  // horloge de la dernière fois qu'elle a servi
    std::size_t Octets() const {
      return tete.exacte.size() + tete.forme.size() + lienVal.size() * sizeof(int) + sizeof(EnteteConnue);
    }
  };
  bool EssayerEnteteConnue(const Jeton& j);
  void RetenirEntete(const Jeton& parenthese);
  void OublierEntete(std::size_t k);
  void OublierEntetes();
  std::vector<EnteteConnue> entetes_;
  std::unordered_map<std::uint64_t, std::size_t> indexEntetes_;  // empreinte de la forme → rang
  // Rangs des dernières têtes reconnues, la plus récente en premier : un export en alterne
  // quelques-unes, essayées avant l'empreinte.
  std::vector<std::size_t> recentes_;
  void Recente(std::size_t k);
  std::size_t octetsEntetes_ = 0;
  std::uint64_t horloge_ = 0;
  bool enteteSimple_ = false;
  std::uint64_t debutEntete_ = 0;
  std::uint64_t octetsEntete_ = 0;  // octets des jetons de la tête, blancs et commentaires à part

  // SET : standard_conforming_strings
  bool cleReglageVue_ = false;

  // Bornes des partitions, lues dans les définitions.
  Partitions partitions_;
};

}  // namespace morvelle
