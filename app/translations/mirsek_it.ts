<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>Accessibility</name>
    <message>
        <source>Search criteria</source>
        <translation>Criteri di ricerca</translation>
    </message>
    <message>
        <source>The file mask: * any run of characters, ? one character, letters in any case</source>
        <translation>La maschera dei file: * una sequenza qualsiasi di caratteri, ? un carattere, lettere senza distinguere maiuscole e minuscole</translation>
    </message>
    <message>
        <source>The folder to search</source>
        <translation>La cartella in cui cercare</translation>
    </message>
    <message>
        <source>Search the folders below the folder as well</source>
        <translation>Cerca anche nelle cartelle sotto la cartella</translation>
    </message>
    <message>
        <source>Words to find inside the files; words in double quotes count as one</source>
        <translation>Parole da cercare nei file; le parole tra virgolette doppie contano come una</translation>
    </message>
    <message>
        <source>Find the words only as whole words</source>
        <translation>Trova le parole solo come parole intere</translation>
    </message>
    <message>
        <source>Letter case must match the words</source>
        <translation>Le maiuscole e le minuscole devono corrispondere alle parole</translation>
    </message>
    <message>
        <source>A file matches when any of the words occurs</source>
        <translation>Un file corrisponde quando compare una qualsiasi delle parole</translation>
    </message>
    <message>
        <source>A file matches when all of the words occur</source>
        <translation>Un file corrisponde quando compaiono tutte le parole</translation>
    </message>
    <message>
        <source>A file matches when the whole text occurs as one phrase</source>
        <translation>Un file corrisponde quando il testo intero compare come una frase</translation>
    </message>
    <message>
        <source>File conditions</source>
        <translation>Condizioni sui file</translation>
    </message>
    <message>
        <source>One condition a row: the date or size, how it compares, and the value</source>
        <translation>Una condizione per riga: la data o la dimensione, il confronto e il valore</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Condizione</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Confronto</translation>
    </message>
    <message>
        <source>Size in KB</source>
        <translation>Dimensione in KB</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Condizioni</translation>
    </message>
    <message>
        <source>Combination of the conditions</source>
        <translation>Combinazione delle condizioni</translation>
    </message>
    <message>
        <source>Whether a file must meet any condition or all of them</source>
        <translation>Se un file deve soddisfare una condizione qualsiasi o tutte</translation>
    </message>
    <message>
        <source>Add a row for a condition</source>
        <translation>Aggiungi una riga per una condizione</translation>
    </message>
    <message>
        <source>Remove the current row</source>
        <translation>Rimuovi la riga attuale</translation>
    </message>
    <message>
        <source>Remove every condition</source>
        <translation>Rimuovi tutte le condizioni</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Risultati della ricerca</translation>
    </message>
    <message>
        <source>The files found with their folder, size and dates; Enter opens the selected file, the Menu key shows its menu</source>
        <translation>I file trovati con cartella, dimensione e date; Invio apre il file selezionato, il tasto Menu ne mostra il menu</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra degli strumenti</translation>
    </message>
    <message>
        <source>Search animation</source>
        <translation>Animazione di ricerca</translation>
    </message>
    <message>
        <source>Moves while a search runs</source>
        <translation>Si muove mentre è in corso una ricerca</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Entries examined</source>
        <translation>Voci esaminate</translation>
    </message>
    <message>
        <source>Files found</source>
        <translation>File trovati</translation>
    </message>
    <message>
        <source>Megabytes found</source>
        <translation>Megabyte trovati</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Avanzamento</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Anteprima</translation>
    </message>
    <message>
        <source>Preview of the hits</source>
        <translation>Anteprima delle corrispondenze</translation>
    </message>
    <message>
        <source>The lines of the selected file that hold the words</source>
        <translation>Le righe del file selezionato che contengono le parole</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>(Empty)</source>
        <translation>(Vuoto)</translation>
    </message>
</context>
<context>
    <name>mirsek::ErrorBox</name>
    <message>
        <source>The folder %1 does not exist</source>
        <translation>La cartella %1 non esiste</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Impossibile leggere la cartella %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 non è una cartella</translation>
    </message>
    <message>
        <source>Cannot find the working folder for %1</source>
        <translation>Impossibile trovare la cartella di lavoro per %1</translation>
    </message>
    <message>
        <source>Length of text to be found must be 255 characters or less</source>
        <translation>Il testo da cercare non deve superare i 255 caratteri</translation>
    </message>
    <message>
        <source>A folder to skip is given by its name, without &quot;/&quot;: %1</source>
        <translation>Una cartella da ignorare si indica con il nome, senza «/»: %1</translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1 (at position %2)</source>
        <translation>L&apos;espressione regolare non è valida: %1 (alla posizione %2)</translation>
    </message>
    <message>
        <source>The words cannot be prepared: %1</source>
        <translation>Impossibile preparare le parole: %1</translation>
    </message>
    <message>
        <source>No program was given.</source>
        <translation>Non è stato indicato alcun programma.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; was not found.</source>
        <translation>Il programma «%1» non è stato trovato.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started in %2: %3</source>
        <translation>Impossibile avviare «%1» in %2: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started: %2</source>
        <translation>Impossibile avviare «%1»: %2</translation>
    </message>
    <message>
        <source>The application &quot;%1&quot; is not installed.</source>
        <translation>L&apos;applicazione «%1» non è installata.</translation>
    </message>
    <message>
        <source>The desktop entry of &quot;%1&quot; has an Exec line that cannot be read.</source>
        <translation>La voce desktop di «%1» ha una riga Exec illeggibile.</translation>
    </message>
    <message>
        <source>No file was given to &quot;%1&quot;.</source>
        <translation>Nessun file è stato passato a «%1».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not apply to the selected files.</source>
        <translation>«%1» non si applica ai file selezionati.</translation>
    </message>
    <message>
        <source>The Exec line of %1 cannot be read.</source>
        <translation>La riga Exec di %1 è illeggibile.</translation>
    </message>
    <message>
        <source>The Exec line of %1 names no program.</source>
        <translation>La riga Exec di %1 non indica alcun programma.</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;.</source>
        <translation>Impossibile aprire «%1».</translation>
    </message>
    <message>
        <source>Could not choose an application for &quot;%1&quot;.</source>
        <translation>Impossibile scegliere un&apos;applicazione per «%1».</translation>
    </message>
    <message>
        <source>Could not show the folder of &quot;%1&quot;.</source>
        <translation>Impossibile mostrare la cartella di «%1».</translation>
    </message>
    <message>
        <source>Could not show the properties of &quot;%1&quot;.</source>
        <translation>Impossibile mostrare le proprietà di «%1».</translation>
    </message>
    <message>
        <source>No application is selected.</source>
        <translation>Nessuna applicazione selezionata.</translation>
    </message>
    <message>
        <source>No application is registered to open &quot;%1&quot; (%2).</source>
        <translation>Nessuna applicazione è registrata per aprire «%1» (%2).</translation>
    </message>
    <message>
        <source>Nothing on this desktop could open &quot;%1&quot;.</source>
        <translation>Niente su questo desktop ha potuto aprire «%1».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be moved to the trash: %2</source>
        <translation>Impossibile spostare «%1» nel cestino: %2</translation>
    </message>
    <message>
        <source>A file name cannot be empty.</source>
        <translation>Un nome di file non può essere vuoto.</translation>
    </message>
    <message>
        <source>%1 cannot be used as a file name.</source>
        <translation>%1 non può essere usato come nome di file.</translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot;: %1.</source>
        <translation>Un nome di file non può contenere «/»: %1.</translation>
    </message>
    <message>
        <source>A file name cannot contain a NUL character.</source>
        <translation>Un nome di file non può contenere un carattere NUL.</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2: %3.</source>
        <translation>Impossibile rinominare %1 in %2: %3.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: it is not a regular file.</source>
        <translation>Impossibile salvare la ricerca in %1: non è un file normale.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: the file could not be written.</source>
        <translation>Impossibile salvare la ricerca in %1: il file non è stato scritto.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: %2.</source>
        <translation>Impossibile salvare la ricerca in %1: %2.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Impossibile scrivere in %1</translation>
    </message>
    <message>
        <source>Error creating system registry entry %1: %2</source>
        <translation>Errore nella creazione della voce di registro di sistema %1: %2</translation>
    </message>
    <message>
        <source>The registry key %1 could not be removed: %2</source>
        <translation>Impossibile rimuovere la chiave di registro %1: %2</translation>
    </message>
    <message>
        <source>A call to an OS function failed</source>
        <translation>Una chiamata a una funzione del sistema operativo non è riuscita</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Errore sconosciuto</translation>
    </message>
    <message>
        <source>System Error.  Code: %1.
%2</source>
        <translation>Errore di sistema. Codice: %1.
%2</translation>
    </message>
    <message>
        <source>Type the command to open the file with.</source>
        <translation>Digitare il comando con cui aprire il file.</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be read: %2</source>
        <translation>Il comando «%1» è illeggibile: %2</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be started: %2</source>
        <translation>Impossibile avviare il comando «%1»: %2</translation>
    </message>
    <message>
        <source>The search ended on an error</source>
        <translation>La ricerca è terminata con un errore</translation>
    </message>
    <message>
        <source>Nothing on this desktop could show &quot;%1&quot;.</source>
        <translation>Niente su questo desktop ha potuto mostrare «%1».</translation>
    </message>
</context>
<context>
    <name>mirsek::ItemMenu</name>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Apri</translation>
    </message>
    <message>
        <source>Other &amp;Application...</source>
        <translation>Altra &amp;applicazione…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Taglia</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>C&amp;opia</translation>
    </message>
    <message>
        <source>Copy &amp;Location</source>
        <translation>Copia &amp;percorso</translation>
    </message>
    <message>
        <source>Rena&amp;me...</source>
        <translation>&amp;Rinomina…</translation>
    </message>
    <message>
        <source>Open Containing &amp;Folder</source>
        <translation>Apri la cartella conte&amp;nitore</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>Propri&amp;età</translation>
    </message>
    <message>
        <source>Open &amp;With</source>
        <translation>Apri &amp;con</translation>
    </message>
    <message>
        <source>No Common Application</source>
        <translation>Nessuna applicazione comune</translation>
    </message>
    <message>
        <source>Mo&amp;ve to Trash</source>
        <translation>Sposta nel ce&amp;stino</translation>
    </message>
</context>
<context>
    <name>mirsek::Preview</name>
    <message>
        <source>This is a folder now, not a file: nothing to show.</source>
        <translation>Ora è una cartella, non un file: niente da mostrare.</translation>
    </message>
    <message>
        <source>This is a FIFO now, not a file: nothing to show.</source>
        <extracomment>A FIFO: a named pipe</extracomment>
        <translation>Ora è una FIFO, non un file: niente da mostrare.</translation>
    </message>
    <message>
        <source>This is a socket now, not a file: nothing to show.</source>
        <translation>Ora è un socket, non un file: niente da mostrare.</translation>
    </message>
    <message>
        <source>This is a device now, not a file: nothing to show.</source>
        <translation>Ora è un dispositivo, non un file: niente da mostrare.</translation>
    </message>
    <message>
        <source>This is not a regular file now: nothing to show.</source>
        <translation>Ora non è un file normale: niente da mostrare.</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now in its first %L2 MB.</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 how many megabytes of it were searched</extracomment>
        <translation>
            <numerusform>Un file binario di %L1 byte: ora nessuna corrispondenza nei suoi primi %L2 MB.</numerusform>
            <numerusform>Un file binario di %L1 byte: ora nessuna corrispondenza nei suoi primi %L2 MB.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>Un file binario di %L1 byte: ora nessuna corrispondenza nel file.</numerusform>
            <numerusform>Un file binario di %L1 byte: ora nessuna corrispondenza nel file.</numerusform>
        </translation>
    </message>
    <message>
        <source>No hits in the member now in its first %L1 MB.</source>
        <translation>Ora nessuna corrispondenza nei primi %L1 MB del file dell&apos;archivio.</translation>
    </message>
    <message>
        <source>No hits in the member now.</source>
        <translation>Ora nessuna corrispondenza nel file dell&apos;archivio.</translation>
    </message>
    <message>
        <source>No hits in the file now in its first %L1 MB.</source>
        <translation>Ora nessuna corrispondenza nei primi %L1 MB del file.</translation>
    </message>
    <message>
        <source>No hits in the file now.</source>
        <translation>Ora nessuna corrispondenza nel file.</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now in its first %L1 MB.</source>
        <translation>Un file binario dell&apos;archivio: ora nessuna corrispondenza nei suoi primi %L1 MB.</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now.</source>
        <translation>Un file binario dell&apos;archivio: ora nessuna corrispondenza al suo interno.</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now in its first %L1 MB.</source>
        <translation>Un file binario: ora nessuna corrispondenza nei suoi primi %L1 MB.</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now.</source>
        <translation>Un file binario: ora nessuna corrispondenza nel file.</translation>
    </message>
    <message>
        <source>A binary member: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the member&apos;s start in bytes, %2 the same in hexadecimal</extracomment>
        <translation>Un file binario dell&apos;archivio: la prima corrispondenza è alla posizione %L1 (0x%2).</translation>
    </message>
    <message>
        <source>A binary file: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the start of the file&apos;s text in bytes, %2 the same in hexadecimal</extracomment>
        <translation>Un file binario: la prima corrispondenza è alla posizione %L1 (0x%2).</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: the first hit is at offset %L2 (0x%3).</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 the hit&apos;s offset from its start, %3 the same in hexadecimal</extracomment>
        <translation>
            <numerusform>Un file binario di %L1 byte: la prima corrispondenza è alla posizione %L2 (0x%3).</numerusform>
            <numerusform>Un file binario di %L1 byte: la prima corrispondenza è alla posizione %L2 (0x%3).</numerusform>
        </translation>
    </message>
    <message>
        <source>more… (further hits after line %L1)</source>
        <extracomment>%L1 is the number of the last line shown</extracomment>
        <translation>altro… (altre corrispondenze dopo la riga %L1)</translation>
    </message>
    <message>
        <source>more…</source>
        <translation>altro…</translation>
    </message>
    <message>
        <source>The member is encrypted: nothing of it can be shown.</source>
        <translation>Il file dell&apos;archivio è cifrato: non se ne può mostrare nulla.</translation>
    </message>
    <message>
        <source>The file is encrypted: nothing of it can be shown.</source>
        <translation>Il file è cifrato: non se ne può mostrare nulla.</translation>
    </message>
    <message>
        <source>The member was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>Il file dell&apos;archivio è stato letto solo fino al limite contro le bombe di decompressione (%1).</translation>
    </message>
    <message>
        <source>The file was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>Il file è stato letto solo fino al limite contro le bombe di decompressione (%1).</translation>
    </message>
    <message>
        <source>The member is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>Il file dell&apos;archivio è danneggiato: è stato letto fino al punto danneggiato (%1).</translation>
    </message>
    <message>
        <source>The file is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>Il file è danneggiato: è stato letto fino al punto danneggiato (%1).</translation>
    </message>
    <message>
        <source>The member can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>Il file dell&apos;archivio è illeggibile: %1.</translation>
    </message>
    <message>
        <source>The file can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>Il file è illeggibile: %1.</translation>
    </message>
    <message>
        <source>The member is no longer in its archive: nothing to show.</source>
        <translation>Il file non è più nel suo archivio: niente da mostrare.</translation>
    </message>
    <message>
        <source>The member is empty.</source>
        <translation>Il file dell&apos;archivio è vuoto.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Il file è vuoto.</translation>
    </message>
    <message>
        <source>A binary member.</source>
        <translation>Un file binario dell&apos;archivio.</translation>
    </message>
    <message>
        <source>A binary file.</source>
        <translation>Un file binario.</translation>
    </message>
    <message>
        <source>Letters beyond A to Z are marked only as typed.</source>
        <translation>Le lettere oltre la A-Z sono evidenziate solo come sono state digitate.</translation>
    </message>
    <message>
        <source>The member changed while it was read: nothing to show.</source>
        <translation>Il file dell&apos;archivio è cambiato durante la lettura: niente da mostrare.</translation>
    </message>
    <message>
        <source>The file changed while it was read: nothing to show.</source>
        <translation>Il file è cambiato durante la lettura: niente da mostrare.</translation>
    </message>
    <message>
        <source>more… (the member was searched up to %L1 MB)</source>
        <extracomment>%L1 is a number of megabytes</extracomment>
        <translation>altro… (il file dell&apos;archivio è stato cercato fino a %L1 MB)</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB)</source>
        <translation>altro… (il file è stato cercato fino a %L1 MB)</translation>
    </message>
    <message>
        <source>The archive is gone: it no longer exists.</source>
        <translation>L&apos;archivio è sparito: non esiste più.</translation>
    </message>
    <message>
        <source>The file is gone: it no longer exists.</source>
        <translation>Il file è sparito: non esiste più.</translation>
    </message>
    <message>
        <source>The archive can&apos;t be read: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>L&apos;archivio è illeggibile: %1.</translation>
    </message>
    <message numerus="yes">
        <source>The file has changed since the search: %L1 bytes then, %L2 now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes when it was found, %L2 its size now</extracomment>
        <translation>
            <numerusform>Il file è cambiato dopo la ricerca: allora %L1 byte, ora %L2.</numerusform>
            <numerusform>Il file è cambiato dopo la ricerca: allora %L1 byte, ora %L2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>Un file binario di %L1 byte.</numerusform>
            <numerusform>Un file binario di %L1 byte.</numerusform>
        </translation>
    </message>
    <message>
        <source>The file can&apos;t be read.</source>
        <translation>Il file è illeggibile.</translation>
    </message>
    <message>
        <source>The file shrank while it was read: nothing to show.</source>
        <translation>Il file si è ridotto durante la lettura: niente da mostrare.</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB of %L2 MB)</source>
        <extracomment>%L1 and %L2 are numbers of megabytes: how far the file was searched, and its size</extracomment>
        <translation>altro… (il file è stato cercato fino a %L1 MB su %L2 MB)</translation>
    </message>
</context>
<context>
    <name>mirsek::TConditionsPage</name>
    <message>
        <source>Creation date</source>
        <translation>Data di creazione</translation>
    </message>
    <message>
        <source>Last access date</source>
        <translation>Data dell&apos;ultimo accesso</translation>
    </message>
    <message>
        <source>Modification date</source>
        <translation>Data di modifica</translation>
    </message>
    <message>
        <source>Size (KB)</source>
        <translation>Dimensione (KB)</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>uguale a</translation>
    </message>
    <message>
        <source>not equals</source>
        <translation>diverso da</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>maggiore di</translation>
    </message>
    <message>
        <source>is smaller than</source>
        <translation>minore di</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Condizione</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Operatore</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valore</translation>
    </message>
    <message>
        <source>Match any (OR)</source>
        <translation>Almeno una (O)</translation>
    </message>
    <message>
        <source>Match all (AND)</source>
        <translation>Tutte (E)</translation>
    </message>
    <message>
        <source>&amp;Add Row</source>
        <translation>A&amp;ggiungi riga</translation>
    </message>
    <message>
        <source>&amp;Remove row</source>
        <translation>&amp;Rimuovi riga</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Cancella tutto</translation>
    </message>
</context>
<context>
    <name>mirsek::TFiltersPage</name>
    <message>
        <source>More file masks, separated by &quot;;&quot;: a name is listed when it matches the General mask or one of these</source>
        <translation>Altre maschere di file, separate da «;»: un nome è elencato quando corrisponde alla maschera della scheda Generale o a una di queste</translation>
    </message>
    <message>
        <source>Folder names or masks, separated by &quot;;&quot;, that the search neither enters nor counts, e.g. .git;node_modules;build</source>
        <translation>Nomi o maschere di cartelle, separati da «;», in cui la ricerca non entra e che non conta, ad es. .git;node_modules;build</translation>
    </message>
    <message>
        <source>Also &amp;masks:</source>
        <translation>A&amp;ltre maschere:</translation>
    </message>
    <message>
        <source>S&amp;kip folders:</source>
        <translation>Cartelle da ig&amp;norare:</translation>
    </message>
    <message>
        <source>Words are a regular e&amp;xpression</source>
        <translation>Le parole sono un&apos;espressione re&amp;golare</translation>
    </message>
    <message>
        <source>The words are one regular expression (RE2); ^ and $ match at every line, as in grep -E</source>
        <translation>Le parole sono un&apos;espressione regolare (RE2); ^ e $ corrispondono a ogni riga, come in grep -E</translation>
    </message>
    <message>
        <source>Match &amp;Unicode letters regardless of case</source>
        <translation>Lettere &amp;Unicode senza distinguere maiuscole e minuscole</translation>
    </message>
    <message>
        <source>Without Case Sensitive, letters beyond a to z match in either case as well</source>
        <translation>Senza «Maiuscole/minuscole», anche le lettere oltre a–z corrispondono in entrambe le forme</translation>
    </message>
    <message>
        <source>Search inside compressed files and &amp;archives</source>
        <translation>Cerca nei file com&amp;pressi e negli archivi</translation>
    </message>
    <message>
        <source>Compressed files (gzip, bzip2, xz, zstd, lz4) are searched decompressed, and the files in zip, tar, 7z, cpio, ar and ISO archives like files of their own</source>
        <translation>I file compressi (gzip, bzip2, xz, zstd, lz4) sono cercati decompressi, e i file negli archivi zip, tar, 7z, cpio, ar e ISO come file a sé</translation>
    </message>
    <message>
        <source>Search inside &amp;documents (PDF, OpenDocument, Office)</source>
        <translation>Cerca nei documen&amp;ti (PDF, OpenDocument, Office)</translation>
    </message>
    <message>
        <source>The text of PDF, OpenDocument and Office files is searched as a reader sees it</source>
        <translation>Il testo dei file PDF, OpenDocument e Office è cercato come lo vede un lettore</translation>
    </message>
</context>
<context>
    <name>mirsek::TOpenWithDialog</name>
    <message>
        <source>Open With</source>
        <translation>Apri con</translation>
    </message>
    <message>
        <source>No application is registered for %1 (%2). Choose one, or type a command:</source>
        <translation>Nessuna applicazione è registrata per %1 (%2). Sceglietene una o digitate un comando:</translation>
    </message>
    <message>
        <source>Choose the program to open &quot;%1&quot; with:</source>
        <translation>Scegliete il programma con cui aprire «%1»:</translation>
    </message>
    <message>
        <source>&amp;Command:</source>
        <translation>&amp;Comando:</translation>
    </message>
    <message>
        <source>A program and its options; the file comes last</source>
        <translation>Un programma e le sue opzioni; il file viene per ultimo</translation>
    </message>
    <message>
        <source>Run in a &amp;terminal</source>
        <translation>Esegui in un &amp;terminale</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Altro…</translation>
    </message>
    <message>
        <source>Choose a program</source>
        <translation>Scegli un programma</translation>
    </message>
</context>
<context>
    <name>mirsek::TPreviewPane</name>
    <message>
        <source>Preview</source>
        <translation>Anteprima</translation>
    </message>
    <message>
        <source>The file can&apos;t be shown: %1</source>
        <extracomment>%1 is the reason, as the system gives it</extracomment>
        <translation>Impossibile mostrare il file: %1</translation>
    </message>
</context>
<context>
    <name>mirsek::TPropertiesDialog</name>
    <message numerus="yes">
        <source>%L1 bytes</source>
        <extracomment>%L1 is the size in bytes</extracomment>
        <translation>
            <numerusform>%L1 byte</numerusform>
            <numerusform>%L1 byte</numerusform>
        </translation>
    </message>
    <message>
        <source>Properties of %1</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation>Proprietà di %1</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nome:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Cartella:</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Errore:</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>Impossibile leggere il file: %1</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Tipo:</translation>
    </message>
    <message>
        <source>Broken link</source>
        <translation>Collegamento interrotto</translation>
    </message>
    <message>
        <source>Link target:</source>
        <translation>Destinazione del collegamento:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Dimensione:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Modificato:</translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation>Ultimo accesso:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Creato:</translation>
    </message>
    <message>
        <source>Not recorded by the file system</source>
        <translation>Non registrato dal file system</translation>
    </message>
    <message>
        <source>Permissions:</source>
        <translation>Permessi:</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>Proprietario:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Gruppo:</translation>
    </message>
</context>
<context>
    <name>mirsek::TResultModel</name>
    <message>
        <source>Filename</source>
        <translation>Nome file</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Cartella</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Date last modified</source>
        <translation>Modificato</translation>
    </message>
    <message>
        <source>Date last accessed</source>
        <translation>Accesso</translation>
    </message>
    <message>
        <source>Date created</source>
        <translation>Creato</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Copyright © the Mirsek developers.</source>
        <translation>Copyright © gli sviluppatori di Mirsek.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>“Find the file, then the word in it.”</source>
        <translation>«Trova il file, poi la parola che contiene.»</translation>
    </message>
    <message>
        <source>Free software under the MIT License.</source>
        <translation>Software libero con licenza MIT.</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmIndexSettings</name>
    <message>
        <source>Index Settings</source>
        <translation>Impostazioni dell&apos;indice</translation>
    </message>
    <message>
        <source>&amp;Folders to index:</source>
        <translation>&amp;Cartelle da indicizzare:</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Aggiungi…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Rimuovi</translation>
    </message>
    <message>
        <source>Count &amp;hidden entries (names beginning with a dot)</source>
        <translation>Conta le voci &amp;nascoste (nomi che iniziano con un punto)</translation>
    </message>
    <message>
        <source>Other file systems are left out unless they are named here.</source>
        <translation>Gli altri file system restano fuori, a meno che non siano indicati qui.</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>Seleziona una cartella:</translation>
    </message>
    <message>
        <source>&amp;Leave out these folders (names or masks, separated by ;):</source>
        <translation>&amp;Lascia fuori queste cartelle (nomi o maschere, separati da ;):</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmMain</name>
    <message>
        <source>Start Search</source>
        <translation>Avvia la ricerca</translation>
    </message>
    <message>
        <source>Pause search</source>
        <translation>Metti in pausa la ricerca</translation>
    </message>
    <message>
        <source>Clear the current screen</source>
        <translation>Pulisci la schermata attuale</translation>
    </message>
    <message>
        <source>What is this about?</source>
        <translation>Di che cosa si tratta?</translation>
    </message>
    <message>
        <source>Open a file with the default viewer</source>
        <translation>Apri un file con il visualizzatore predefinito</translation>
    </message>
    <message>
        <source>Choose the program to open selection with...</source>
        <translation>Scegli il programma con cui aprire la selezione…</translation>
    </message>
    <message>
        <source>Opens the folder of current selected item</source>
        <translation>Apre la cartella dell&apos;elemento selezionato</translation>
    </message>
    <message>
        <source>Show properties of selected file</source>
        <translation>Mostra le proprietà del file selezionato</translation>
    </message>
    <message>
        <source>Registers the Mirsek ShellHook</source>
        <translation>Registra lo ShellHook di Mirsek</translation>
    </message>
    <message>
        <source>Unregisters Mirsek Shell services</source>
        <translation>Annulla la registrazione dei servizi shell di Mirsek</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aiuto</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra degli strumenti</translation>
    </message>
    <message>
        <source>Search for:</source>
        <translation>Cerca:</translation>
    </message>
    <message>
        <source>File&amp;mask:</source>
        <translation>Ma&amp;schera:</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>Seleziona una cartella:</translation>
    </message>
    <message>
        <source>Fol&amp;ders:</source>
        <translation>Car&amp;telle:</translation>
    </message>
    <message>
        <source>Search &amp;subfolders</source>
        <translation>Cerca nelle s&amp;ottocartelle</translation>
    </message>
    <message>
        <source>&amp;Words:</source>
        <translation>Paro&amp;le:</translation>
    </message>
    <message>
        <source>-- PAUSED --</source>
        <translation>-- IN PAUSA --</translation>
    </message>
    <message>
        <source>Show the hits of the selected file</source>
        <translation>Mostra le corrispondenze del file selezionato</translation>
    </message>
    <message>
        <source>Save the list as a table for a spreadsheet</source>
        <translation>Salva l&apos;elenco come tabella per un foglio di calcolo</translation>
    </message>
    <message>
        <source>Copy the selected file</source>
        <translation>Copia il file selezionato</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Visualizza</translation>
    </message>
    <message>
        <source>Tab-separated values (*.tsv)</source>
        <translation>Valori separati da tabulazioni (*.tsv)</translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)</source>
        <translation>Valori separati da virgole (*.csv)</translation>
    </message>
    <message>
        <source>Save Search</source>
        <translation>Salva ricerca</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>G&amp;enerale</translation>
    </message>
    <message>
        <source>File C&amp;onditions</source>
        <translation>Con&amp;dizioni sui file</translation>
    </message>
    <message>
        <source>F&amp;ilters</source>
        <translation>F&amp;iltri</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>A&amp;vvia</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Ferma</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pausa</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Pulisci</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Informazioni…</translation>
    </message>
    <message>
        <source>&amp;Open selected...</source>
        <translation>&amp;Apri selezione…</translation>
    </message>
    <message>
        <source>Open selected &amp;with...</source>
        <translation>Apri selezione &amp;con…</translation>
    </message>
    <message>
        <source>Open &amp;folder...</source>
        <translation>Apri car&amp;tella…</translation>
    </message>
    <message>
        <source>File P&amp;roperties...</source>
        <translation>Pr&amp;oprietà del file…</translation>
    </message>
    <message>
        <source>Re&amp;gister ShellHook</source>
        <translation>&amp;Registra ShellHook</translation>
    </message>
    <message>
        <source>&amp;Unregister ShellHook</source>
        <translation>A&amp;nnulla registrazione ShellHook</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Chiudi la finestra</translation>
    </message>
    <message>
        <source>&amp;Save Search....</source>
        <translation>&amp;Salva ricerca…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Taglia</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copia</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Incolla</translation>
    </message>
    <message>
        <source>Sear&amp;ch</source>
        <translation>&amp;Cerca</translation>
    </message>
    <message>
        <source>Whole wo&amp;rds</source>
        <translation>&amp;Parole intere</translation>
    </message>
    <message>
        <source>C&amp;ase Sensitive</source>
        <translation>Maiuscole/mi&amp;nuscole</translation>
    </message>
    <message>
        <source>Match an&amp;y</source>
        <translation>&amp;Qualsiasi parola</translation>
    </message>
    <message>
        <source>Match a&amp;ll</source>
        <translation>T&amp;utte le parole</translation>
    </message>
    <message>
        <source>Match E&amp;xactly</source>
        <translation>F&amp;rase esatta</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Anteprima</translation>
    </message>
    <message>
        <source>The search thread could not be started: %1</source>
        <translation>Impossibile avviare il thread di ricerca: %1</translation>
    </message>
    <message>
        <source>&amp;Instant search</source>
        <translation>Ricerca &amp;istantanea</translation>
    </message>
    <message>
        <source>Filter an index of your files as you type the mask</source>
        <translation>Filtra un indice dei tuoi file mentre scrivi la maschera</translation>
    </message>
    <message>
        <source>&amp;Index Settings...</source>
        <translation>&amp;Impostazioni dell&apos;indice…</translation>
    </message>
    <message>
        <source>Choose the folders the instant search indexes</source>
        <translation>Scegli le cartelle che la ricerca istantanea indicizza</translation>
    </message>
    <message>
        <source>The index does not cover %1</source>
        <translation>L&apos;indice non copre %1</translation>
    </message>
    <message>
        <source>The index cannot be used: %1</source>
        <translation>L&apos;indice non può essere usato: %1</translation>
    </message>
    <message>
        <source>Bringing the index of your files up to date...</source>
        <translation>Aggiornamento dell&apos;indice dei tuoi file…</translation>
    </message>
    <message>
        <source>Index of %1 names, up to date at %2</source>
        <translation>Indice di %1 nomi, aggiornato al %2</translation>
    </message>
    <message>
        <source>no live updates: %1</source>
        <translation>nessun aggiornamento dal vivo: %1</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit of %1 watched folders is reached</source>
        <translation>aggiornamento dal vivo parziale: è stato raggiunto il limite di sistema di %1 cartelle sorvegliate</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit on watched folders is reached</source>
        <translation>aggiornamento dal vivo parziale: è stato raggiunto il limite di sistema delle cartelle sorvegliate</translation>
    </message>
    <message>
        <source>live updates partial: changes came too fast to follow, so the index was read again</source>
        <translation>aggiornamento dal vivo parziale: le modifiche sono arrivate troppo in fretta, quindi l&apos;indice è stato riletto</translation>
    </message>
</context>
</TS>
