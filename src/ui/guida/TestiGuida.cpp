/*
 * Supplies the Italian help texts, one topic per ui::Guida value. Each private function returns
 * one topic's paragraphs as a list. paragrafi picks or concatenates those lists, titolo gives the
 * topic's heading, and testo joins the paragraphs into one string with kSeparatore. The Avvio
 * topic contains the whole diary-management list, so a change to gestioneDiari appears in both
 * topics. The window and button names quoted in the texts are plain text, not read from the
 * windows themselves.
 */
#include "ui/guida/TestiGuida.h"

namespace guida {
namespace {

// The program's purpose in one paragraph, used only by the Avvio topic.
QStringList introduzione()
{
    // A one-entry list, so paragrafi can concatenate it with the other topics.
    return { QStringLiteral(
        "Pesalibro è un software pensato per chi segue una dieta. Permette di tenere uno o più diari di "
        "monitoraggio della dieta, per sé stessi o per altre persone, annotando ogni giorno il peso corporeo, "
        "le calorie dei pasti della giornata con tutti gli alimenti consumati e la circonferenza della vita in "
        "centimetri. Con Pesalibro si può seguire giorno per giorno l'andamento della dieta prescritta, le "
        "variazioni del girovita e del peso e la differenza rispetto al peso obiettivo, valutare se le calorie "
        "degli alimenti prescritti e l'attività fisica svolta sono sufficienti a raggiungere lo scopo, e "
        "stampare il diario in qualsiasi momento per lo specialista che segue la dieta.") };
}

// The longest topic, one entry per paragraph in reading order. It covers creating, opening and
// deleting diaries, the daily safety copies and earlier versions, and filling and saving sheets.
// It then covers the BMI command, search, navigation, printing, the weight chart, the diaries
// overview and the Excel export. Both GestioneDiari and Avvio use it.
QStringList gestioneDiari()
{
    // Each entry becomes one paragraph, and testo keeps this order when it joins them. Figures
    // stated here, such as the 14 days of copies kept, are only text and do not follow any
    // setting.
    return {
        QStringLiteral(
            "La finestra \"Creazione nuovo diario\" permette di creare un numero illimitato di archivi per i "
            "diari alimentari: premere il pulsante \"Crea nuovo diario\", digitare il nome completo del diario "
            "nel campo di testo della finestra che si apre e confermare con il pulsante in basso."),
        QStringLiteral(
            "La creazione di un archivio genera un database con estensione DIA nella cartella del programma. "
            "Ogni archivio può contenere un numero illimitato di schede, una per ciascun giorno in cui si "
            "annotano il peso, il girovita, gli alimenti consumati e l'attività fisica svolta."),
        QStringLiteral(
            "Un consiglio: assegnare al diario un nome significativo, che contenga parole chiave come il tipo "
            "di dieta e il nome della persona che la segue."),
        QStringLiteral(
            "Dopo aver digitato il nome, confermare con il pulsante \"Applica e chiudi\". Tornati alla finestra "
            "iniziale, il pulsante \"Apri diario esistente\" mostra l'elenco di tutti i diari creati: fare clic "
            "sul nome del diario e premere il pulsante \"Apri archivio\"."),
        QStringLiteral("L'icona del cestino elimina il diario selezionato nell'elenco. L'archivio non viene distrutto: "
                       "viene spostato nel cestino del desktop, da cui può essere recuperato; se il disco non ha un "
                       "cestino, viene spostato nella cartella \"Diari eliminati\" all'interno della cartella del "
                       "programma. Il file con i dati anagrafici della persona resta al suo posto."),
        QStringLiteral(
            "Ogni giorno, prima del primo salvataggio, Pesalibro conserva da sé una copia di sicurezza del "
            "diario così com'era, nella cartella \"Copie di sicurezza\" all'interno della cartella del "
            "programma; sono conservate le copie degli ultimi 14 giorni in cui il diario è stato modificato. "
            "Le copie sono compresse in formato gzip e occupano poco spazio: qualsiasi programma di "
            "decompressione (ad esempio gunzip) riporta una copia al diario originale."),
        QStringLiteral(
            "Il pulsante \"Versioni precedenti\" della finestra \"Apertura diario\", attivo quando il diario "
            "selezionato ha almeno una copia, elenca le copie del diario; il pulsante \"Ripristina\" recupera "
            "la copia scelta come nuovo diario, accanto a quello attuale, che resta com'è."),
        QStringLiteral("Per compilare una nuova scheda premere il pulsante \"Nuovo\", riempire i campi e premere il "
                       "pulsante \"Salva\". Il nome della persona, il peso e la data di rilevazione sono obbligatori."),
        QStringLiteral(
            "Ogni scheda contiene i dati anagrafici della persona, il peso rilevato, la data di rilevazione, il "
            "peso obiettivo, gli alimenti della colazione, dello spuntino, del pranzo, della merenda e della "
            "cena, le proteine, i grassi e i carboidrati di ciascun pasto con le relative calorie, il totale "
            "delle calorie, l'attività fisica, il girovita in centimetri e qualsiasi altra annotazione. Al "
            "salvataggio il totale delle calorie e la differenza tra il peso rilevato e il peso obiettivo "
            "vengono calcolati automaticamente."),
        QStringLiteral(
            "I dati anagrafici della persona vengono memorizzati automaticamente alla chiusura della finestra di "
            "lavoro, così non occorre digitarli di nuovo quando si aggiorna lo stesso diario; possono comunque "
            "essere modificati in qualsiasi momento."),
        QStringLiteral(
            "Il pulsante \"I.M.C.\" calcola l'indice di massa corporea a partire dal peso in kg, dalla statura "
            "in cm e dal sesso, e indica se il peso è normale oppure se la persona è sottopeso, sovrappeso o "
            "obesa."),
        QStringLiteral(
            "Il pulsante \"Trova\", con l'icona della lente d'ingrandimento, cerca tra le schede del diario; "
            "con un doppio clic si richiama la scheda desiderata."),
        QStringLiteral(
            "Per aggiornare una scheda, richiamarla nella finestra di lavoro, modificarla e premere il pulsante "
            "\"Salva\". Una scheda salvata si richiama con la ricerca oppure con i pulsanti a freccia, che "
            "mostrano il record precedente o successivo o portano al primo o all'ultimo."),
        QStringLiteral(
            "Appositi pulsanti permettono di stampare le singole schede giornaliere e l'elenco dei dati di tutte "
            "le schede."),
        QStringLiteral(
            "Nell'elenco delle schede il pulsante \"Grafico\" apre la finestra \"Andamento del peso\": i pesi "
            "rilevati, la tendenza del peso (una media che segue il peso giorno per giorno smussando le "
            "oscillazioni), la media mobile di 7 giorni, il peso obiettivo e il girovita, e sotto le calorie di "
            "ogni giorno. Sotto i grafici compare il ritmo delle ultime 4 settimane in kg a settimana e, se il "
            "peso si avvicina al peso obiettivo, la data in cui al ritmo attuale sarà raggiunto, indicata anche "
            "da una linea tratteggiata. Quando la statura e il sesso della persona sono indicati nelle schede, "
            "lo sfondo del grafico mostra le fasce di peso del calcolo dell'I.M.C. Il pulsante \"Stampa\" "
            "stampa la stessa pagina."),
        QStringLiteral(
            "Nella finestra di apertura dei diari il pulsante \"Panoramica\" apre la \"Panoramica dei "
            "diari\": una riga per ogni diario con il numero di schede, la data della prima e dell'ultima scheda, "
            "l'ultimo peso, il "
            "peso obiettivo e la differenza, la variazione del peso negli ultimi 30 giorni (per un diario più "
            "recente, dalla prima pesata), l'indice di massa corporea dell'ultima scheda e i giorni trascorsi "
            "dall'ultima scheda. Un clic sull'intestazione di "
            "una colonna ordina le righe, il campo \"Filtra per nome\" mostra solo i diari che contengono il "
            "testo digitato, un doppio clic o il tasto Invio su una riga apre quel diario. \"Stampa\" stampa "
            "la tabella così come è ordinata e filtrata, \"Esporta\" la salva in un file CSV che si apre con "
            "qualsiasi foglio di calcolo. Un diario che non si può leggere compare con la scritta "
            "\"illeggibile\", come quello che un altro programma sta scrivendo proprio in quel momento: "
            "riaprendo la panoramica viene letto."),
        QStringLiteral(
            "Ogni diario può essere esportato in un foglio di Excel per condividerlo con chi non possiede il "
            "software: il file si apre con qualsiasi programma che gestisca i file XLS (ad esempio Open Office, "
            "Libre Office o Microsoft Office)."),
    };
}

// Closing paragraphs used only by the Avvio topic: use on a local network, access protection,
// running from a USB stick and a final summary.
QStringList chiusura()
{
    return {
        QStringLiteral("Pesalibro può essere utilizzato anche in una rete locale, quando gli archivi devono "
                       "essere condivisi tra più postazioni di lavoro."),
        QStringLiteral("L'accesso al software è protetto da una password che l'utente può cambiare tutte le "
                       "volte che desidera; per il primo accesso si usa la parola chiave \"parcheggiatore\" "
                       "(da digitare senza le virgolette)."),
        QStringLiteral("Pesalibro funziona anche da una chiavetta USB: basta copiare la cartella del programma "
                       "sulla chiavetta e fare doppio clic sull'icona dell'applicazione. Copiare la cartella su "
                       "un dispositivo esterno è anche il modo più rapido per fare una copia di sicurezza di "
                       "tutti gli archivi."),
        QStringLiteral("Pesalibro è dunque uno strumento per registrare in ordine di tempo l'andamento della "
                       "propria dieta, così che lo specialista possa analizzarne i dati in qualsiasi momento; "
                       "imparare a usarlo richiede pochissimo tempo."),
    };
}

// The topic of the earlier-versions window: what each copy's row shows, when copies are made and
// how long they are kept, how a restored diary is named, and how an unreadable copy appears.
QStringList versioni()
{
    // The safety copies are described both here and in gestioneDiari; the two texts are separate
    // and have to be kept in agreement by hand.
    return {
        QStringLiteral("La finestra \"Versioni precedenti\" elenca le copie di sicurezza del diario selezionato, "
                       "dalla più recente: per ogni copia mostra il giorno in cui è stata fatta, il numero di "
                       "schede che il diario conteneva allora e la data e il peso dell'ultima scheda."),
        QStringLiteral("Pesalibro fa la copia da sé, ogni giorno, prima del primo salvataggio di una scheda nel "
                       "diario, e conserva le copie degli ultimi 14 giorni in cui il diario è stato modificato. "
                       "Le copie si trovano nella cartella \"Copie di sicurezza\" all'interno della cartella del "
                       "programma, una cartella per ogni diario. Sono normali file compressi in formato gzip: "
                       "qualsiasi programma di decompressione (ad esempio gunzip) riporta una copia al diario "
                       "così com'era."),
        QStringLiteral("Per recuperare una copia, selezionarla nell'elenco e premere il pulsante \"Ripristina\": "
                       "la copia diventa un nuovo diario, con i dati anagrafici della persona, che prende il nome "
                       "del diario seguito da \"(copia del\" e dalla data della copia; se quel nome è già in uso "
                       "viene aggiunto un numero. Il diario attuale resta com'è. Il nuovo diario compare "
                       "selezionato nell'elenco della finestra \"Apertura diario\", pronto per essere aperto."),
        QStringLiteral("Una copia danneggiata compare nell'elenco come \"copia illeggibile\" e non può essere "
                       "ripristinata. Il pulsante \"Chiudi\" torna all'elenco dei diari."),
    };
}

// The export topic: three paragraphs on the export command, opening the file and saving it.
QStringList esportazione()
{
    return {
        QStringLiteral("Il pulsante \"Esporta archivio\" esporta il diario alimentare in un foglio di lavoro di "
                       "Microsoft Excel, che può essere aperto da qualsiasi software che gestisca i file XLS "
                       "(ad esempio Open Office, Libre Office o Microsoft Office)."),
        QStringLiteral("Dopo aver aperto la finestra con la griglia dei dati, fare clic sull'icona di Excel: "
                       "viene creato subito un file in formato XLS con le schede dell'archivio, che si può "
                       "aprire immediatamente rispondendo sì alla domanda che segue."),
        QStringLiteral("A questo punto basta salvare il file sul proprio disco con un nome qualsiasi."),
    };
}

} // namespace

// The switch has no default, so a compiler can warn when a ui::Guida value has no case. A value
// outside the listed ones falls through to an empty title.
QString titolo(ui::Guida g)
{
    switch (g) {
    case ui::Guida::Avvio:
        return QStringLiteral("Uno sguardo a Pesalibro");
    case ui::Guida::GestioneDiari:
        return QStringLiteral("Gestione diari Pesalibro");
    case ui::Guida::Esportazione:
        return QStringLiteral("Esportazione diario Pesalibro in Excel");
    case ui::Guida::Versioni:
        return QStringLiteral("Versioni precedenti di un diario");
    }
    return {};
}

// Avvio is the introduction, then all of gestioneDiari, then the closing, in that order: 1 + 17 +
// 4 = 22 paragraphs. Each other topic returns its own list alone.
QStringList paragrafi(ui::Guida g)
{
    switch (g) {
    case ui::Guida::Avvio:
        return introduzione() + gestioneDiari() + chiusura();
    case ui::Guida::GestioneDiari:
        return gestioneDiari();
    case ui::Guida::Esportazione:
        return esportazione();
    case ui::Guida::Versioni:
        return versioni();
    }
    // Reached only for a value that no case names. The empty list then makes testo return an empty
    // string.
    return {};
}

QString testo(ui::Guida g)
{
    // Separators go only between paragraphs, not after the last one: the three export paragraphs
    // get two separators.
    return paragrafi(g).join(QLatin1String(kSeparatore));
}

} // namespace guida
