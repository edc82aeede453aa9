// Boîtes de message modales de la fenêtre, derrière une interception pour que les tests ne
// restent jamais bloqués sur une boîte.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace morvelle {

class BoiteMessage {
 public:
  enum class Genre {
    rapport,  // compte rendu de fin de mise à jour : sans icône
    erreur,   // échec d'un fichier : icône d'erreur
  };
  // Une valeur restée telle quelle, une ligne du tableau des détails.
  struct ValeurDetaillee {
    long ligne = 0;
    QString champ;
    QString valeur;
    QString raison;
  };
  // Ce qui s'ajoute au texte, vide quand il n'y a rien.
  struct Complements {
    QString informatif;  // sous le texte (le fichier en cause, une seconde phrase)
    // Derrière « Montrer les détails... » : le détail par champ, le tableau des valeurs
    // (Ligne, Champ, Valeur, Raison), puis la ligne « … et K autres » quand il y en a plus.
    QStringList resume;
    QList<ValeurDetaillee> valeurs;
    QString suite;
    // Les mêmes détails en texte, une ligne chacun, comme l'outil en ligne de commande les écrit.
    QString details;
  };
  struct Affichage {
    Genre genre;
    QString titre;
    QString texte;
    QString informatif;
    QString details;
    QList<ValeurDetaillee> valeurs;
  };
  using Intercepteur = std::function<void(const Affichage&)>;

  // Montre la boîte et attend « OK » ; avec un intercepteur, le lui passe à la place.
  static void Montrer(Genre genre, const QString& texte, QWidget* parent, const Complements& complements = {});
  // Un intercepteur vide rend les vraies boîtes.
  static void Intercepter(Intercepteur intercepteur);

  // La boîte telle que Montrer l'affiche ; centrée sur l'écran quand elle se montre.
  static std::unique_ptr<QMessageBox> Construire(Genre genre, const QString& texte, QWidget* parent,
                                                 const Complements& complements = {});
};

}  // namespace morvelle
