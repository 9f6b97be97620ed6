<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QObject</name>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Do&amp;n&apos;t Save</source>
        <translation>&amp;Nicht speichern</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>lc::CoreText</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht angelegt werden. %2</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden. %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geschrieben werden. %2</translation>
    </message>
    <message>
        <source>Cannot open folder &quot;%1&quot;. %2</source>
        <translation>Der Ordner „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot create folder &quot;%1&quot;. %2</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden. %2</translation>
    </message>
    <message>
        <source>Failed to Save Stream &quot;%1&quot;. %2</source>
        <translation>Der Text „%1“ kann nicht gespeichert werden. %2</translation>
    </message>
    <message>
        <source>It is a link.</source>
        <translation>Sie ist eine Verknüpfung.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Sie ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>not an RTF document and not plain text</source>
        <translation>kein RTF-Dokument und kein reiner Text</translation>
    </message>
    <message>
        <source>the document ends before its last closing brace</source>
        <translation>das Dokument endet vor seiner letzten schließenden Klammer</translation>
    </message>
    <message>
        <source>content after the end of the document was not converted</source>
        <translation>Inhalt nach dem Ende des Dokuments wurde nicht konvertiert</translation>
    </message>
    <message>
        <source>it changed after it was converted</source>
        <translation>sie wurde nach der Konvertierung geändert</translation>
    </message>
    <message>
        <source>another file took its name after it was converted</source>
        <translation>eine andere Datei hat nach der Konvertierung ihren Namen bekommen</translation>
    </message>
    <message>
        <source>it was still open for writing by another program</source>
        <translation>ein anderes Programm hatte sie noch zum Schreiben geöffnet</translation>
    </message>
    <message>
        <source>it was removed by another program before this run removed it</source>
        <translation>ein anderes Programm hat sie vor diesem Lauf entfernt</translation>
    </message>
    <message>
        <source>it lies outside the source folder (reached through a link)</source>
        <translation>sie liegt außerhalb des Quellordners (über eine Verknüpfung erreicht)</translation>
    </message>
    <message>
        <source>the run ended before it could be deleted or renamed</source>
        <translation>der Lauf endete, bevor sie gelöscht oder umbenannt werden konnte</translation>
    </message>
    <message>
        <source>its text read back from the file system differs from what was written</source>
        <translation>ihr Text weicht beim Zurücklesen vom Geschriebenen ab</translation>
    </message>
    <message>
        <source>it could not be deleted: %2</source>
        <translation>sie konnte nicht gelöscht werden: %2</translation>
    </message>
    <message>
        <source>it could not be renamed to &quot;%1&quot;: %2</source>
        <translation>sie konnte nicht in „%1“ umbenannt werden: %2</translation>
    </message>
    <message>
        <source>its text could not be made durable: %2</source>
        <translation>ihr Text konnte nicht dauerhaft gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>lc::FileTypes</name>
    <message>
        <source>Rich Text Format (*.rtf)</source>
        <translation>Rich-Text-Format (*.rtf)</translation>
    </message>
    <message>
        <source>Lumetra Project</source>
        <translation>Lumetra-Projekt</translation>
    </message>
</context>
<context>
    <name>lc::Manual</name>
    <message>
        <source>The manual %1 is not there.

Its manual page (man lumetra-converter) tells about the options too.</source>
        <translation>Das Handbuch %1 ist nicht vorhanden.

Die Handbuchseite (man lumetra-converter) beschreibt die Optionen ebenfalls.</translation>
    </message>
</context>
<context>
    <name>lc::TqmFileListModel</name>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Kept: %1</source>
        <translation>Behalten: %1</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Konvertiert</translation>
    </message>
    <message>
        <source>Not converted yet</source>
        <translation>Noch nicht konvertiert</translation>
    </message>
    <message>
        <source>%1 (kept: %2)</source>
        <translation>%1 (behalten: %2)</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>lc::TqmFrmAbout</name>
    <message>
        <source>Copyright (c) 2020 Lumetra Software</source>
        <translation>Copyright (c) 2020 Lumetra Software</translation>
    </message>
    <message>
        <source>Free software under the MIT License.</source>
        <translation>Freie Software unter der MIT-Lizenz.</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
</context>
<context>
    <name>lc::TqmFrmCfg</name>
    <message>
        <source>Config</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Please add/delete/modify the options by yourself</source>
        <translation>Fügen Sie Optionen hinzu, löschen oder ändern Sie sie selbst</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Click here to see the details about the options</source>
        <translation>Hier klicken, um Näheres zu den Optionen zu sehen</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Vorgabe</translation>
    </message>
    <message>
        <source>Meaning</source>
        <translation>Bedeutung</translation>
    </message>
    <message>
        <source>Double-click an option to add its line</source>
        <translation>Doppelklick auf eine Option fügt ihre Zeile hinzu</translation>
    </message>
    <message>
        <source>line %1: no option is called &quot;%2&quot;</source>
        <translation>Zeile %1: Es gibt keine Option „%2“</translation>
    </message>
    <message>
        <source>line %1: &quot;%2&quot; is no %3, %4 applies</source>
        <translation>Zeile %1: „%2“ ist kein(e) %3, es gilt %4</translation>
    </message>
    <message>
        <source>Kept as typed, but read as their defaults: %1</source>
        <translation>Wie eingegeben behalten, aber mit ihren Vorgaben gelesen: %1</translation>
    </message>
    <message>
        <source>; </source>
        <translation>; </translation>
    </message>
    <message>
        <source>Option lines</source>
        <translation>Optionszeilen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Options the program reads</source>
        <translation>Optionen, die das Programm liest</translation>
    </message>
</context>
<context>
    <name>lc::TqmFrmMain</name>
    <message>
        <source>&amp;Convert</source>
        <translation>&amp;Konvertieren</translation>
    </message>
    <message>
        <source>Convert the file(s) instantly</source>
        <translation>Die Datei(en) sofort konvertieren</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>Check &amp;Update</source>
        <translation>&amp;Aktualisierung suchen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Unterstützung</translation>
    </message>
    <message>
        <source>Send us e-mail for support</source>
        <translation>Schreiben Sie uns eine E-Mail, wenn Sie Hilfe brauchen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Sea&amp;rch</source>
        <translation>Su&amp;chen</translation>
    </message>
    <message>
        <source>Search files from the source folder</source>
        <translation>Dateien im Quellordner suchen</translation>
    </message>
    <message>
        <source>Vie&amp;w</source>
        <translation>Zei&amp;gen</translation>
    </message>
    <message>
        <source>View the convert result</source>
        <translation>Das Ergebnis der Konvertierung zeigen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Paus&amp;e</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Source</source>
        <translation>&amp;Quelle</translation>
    </message>
    <message>
        <source>&amp;Target</source>
        <translation>&amp;Ziel</translation>
    </message>
    <message>
        <source>Choose a folder and click &quot;Search&quot; to list files</source>
        <translation>Einen Ordner wählen und auf „Suchen“ klicken, um die Dateien aufzulisten</translation>
    </message>
    <message>
        <source>F&amp;iles</source>
        <translation>Dat&amp;eien</translation>
    </message>
    <message>
        <source>Choose file(s) and click &quot;Convert&quot; to convert them</source>
        <translation>Datei(en) wählen und auf „Konvertieren“ klicken, um sie zu konvertieren</translation>
    </message>
    <message>
        <source>Fo&amp;lder</source>
        <translation>Or&amp;dner</translation>
    </message>
    <message>
        <source>Choose a target folder to save the converted file(s)</source>
        <translation>Einen Zielordner für die konvertierten Dateien wählen</translation>
    </message>
    <message>
        <source>Choose source folder</source>
        <translation>Quellordner wählen</translation>
    </message>
    <message>
        <source>Choose source files</source>
        <translation>Quelldateien wählen</translation>
    </message>
    <message>
        <source>Choose target folder</source>
        <translation>Zielordner wählen</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Su&amp;b folders</source>
        <translation>Un&amp;terordner</translation>
    </message>
    <message>
        <source>Open target folder</source>
        <translation>Zielordner öffnen</translation>
    </message>
    <message>
        <source>Choose or drag &amp; drop source folder or file(s)</source>
        <translation>Quellordner oder Datei(en) wählen oder hierher ziehen</translation>
    </message>
    <message>
        <source>Choose or drag &amp; drop target folder</source>
        <translation>Zielordner wählen oder hierher ziehen</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Zu konvertierende Dateien</translation>
    </message>
    <message>
        <source>Drag &amp; drop file(s) here and click &quot;Convert&quot; to convert them</source>
        <translation>Datei(en) hierher ziehen und auf „Konvertieren“ klicken, um sie zu konvertieren</translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation>Dateien wählen</translation>
    </message>
    <message>
        <source>View  Source</source>
        <translation>Quelle  zeigen</translation>
    </message>
    <message>
        <source>Open Source</source>
        <translation>Quelle öffnen</translation>
    </message>
    <message>
        <source>View  Output</source>
        <translation>Ergebnis  zeigen</translation>
    </message>
    <message>
        <source>Export the List</source>
        <translation>Liste exportieren</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>Fo&amp;rtsetzen</translation>
    </message>
    <message numerus="yes">
        <source>Continue the paused run with the %Ln file(s) left</source>
        <translation>
            <numerusform>Den pausierten Lauf mit der übrigen %Ln Datei fortsetzen</numerusform>
            <numerusform>Den pausierten Lauf mit den übrigen %Ln Dateien fortsetzen</numerusform>
        </translation>
    </message>
    <message>
        <source>The options of %1 were changed. Save them before closing?</source>
        <translation>Die Optionen von %1 wurden geändert. Vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Choose the source folder</source>
        <translation>Den Quellordner wählen</translation>
    </message>
    <message>
        <source>Choose the target folder</source>
        <translation>Den Zielordner wählen</translation>
    </message>
    <message numerus="yes">
        <source>Replace the list and the results of its run by the %Ln dropped file(s)?</source>
        <translation>
            <numerusform>Die Liste und die Ergebnisse ihres Laufs durch die %Ln abgelegte Datei ersetzen?</numerusform>
            <numerusform>Die Liste und die Ergebnisse ihres Laufs durch die %Ln abgelegten Dateien ersetzen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Log File</source>
        <translation>Protokolldatei</translation>
    </message>
    <message>
        <source>A conversion is running (%1 of %2 done). Stop it and close?</source>
        <translation>Eine Konvertierung läuft (%1 von %2 erledigt). Abbrechen und schließen?</translation>
    </message>
    <message>
        <source>&amp;Stop and Close</source>
        <translation>Abbrechen und &amp;schließen</translation>
    </message>
    <message numerus="yes">
        <source>Replace the list and the results of its paused run? %Ln file(s) are left to convert.</source>
        <translation>
            <numerusform>Die Liste und die Ergebnisse ihres angehaltenen Laufs ersetzen? %Ln Datei ist noch umzuwandeln.</numerusform>
            <numerusform>Die Liste und die Ergebnisse ihres angehaltenen Laufs ersetzen? %Ln Dateien sind noch umzuwandeln.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Discard the Paused Run</source>
        <translation>Angehaltenen Lauf &amp;verwerfen</translation>
    </message>
    <message>
        <source>&amp;Keep It</source>
        <translation>&amp;Behalten</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Export the List…</source>
        <translation>Liste &amp;exportieren…</translation>
    </message>
    <message>
        <source>&amp;Options…</source>
        <translation>&amp;Optionen…</translation>
    </message>
    <message>
        <source>Config the options of the batch project</source>
        <translation>Die Optionen des Stapelprojekts einstellen</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Handbuch</translation>
    </message>
    <message>
        <source>F&amp;older</source>
        <translation>&amp;Ordner</translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>&amp;Copy Path</source>
        <translation>Pfad &amp;kopieren</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Alt+Down lists the recent projects</source>
        <translation>Alt+Pfeil nach unten listet die zuletzt geöffneten Projekte</translation>
    </message>
</context>
<context>
    <name>lc::TqmListFilter</name>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Konvertiert</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <source>With warnings</source>
        <translation>Mit Warnungen</translation>
    </message>
    <message>
        <source>Not converted yet</source>
        <translation>Noch nicht konvertiert</translation>
    </message>
</context>
<context>
    <name>lc::TqmListNotes</name>
    <message>
        <source>Drag &amp; drop file(s) here and click &quot;Convert&quot; to convert them</source>
        <translation>Datei(en) hierher ziehen und auf „Konvertieren“ klicken, um sie zu konvertieren</translation>
    </message>
    <message>
        <source>%1 rows hidden by the filter “%2” – &lt;a href=&quot;all&quot;&gt;show all&lt;/a&gt;</source>
        <translation>%1 Zeilen vom Filter „%2“ ausgeblendet – &lt;a href=&quot;all&quot;&gt;alle zeigen&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>lc::TqmMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>D&amp;atei</translation>
    </message>
    <message>
        <source>R&amp;un</source>
        <translation>&amp;Lauf</translation>
    </message>
    <message>
        <source>Setti&amp;ngs</source>
        <translation>Einstellu&amp;ngen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>lc::TqmProjectActions</name>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open a batch project</source>
        <translation>Ein Stapelprojekt öffnen</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>New a batch project</source>
        <translation>Ein neues Stapelprojekt anlegen</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Config the options of the batch project</source>
        <translation>Die Optionen des Stapelprojekts einstellen</translation>
    </message>
    <message>
        <source>Sa&amp;ve</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save the batch project</source>
        <translation>Das Stapelprojekt speichern</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation>Speichern &amp;unter…</translation>
    </message>
    <message>
        <source>Save the batch project as ...</source>
        <translation>Das Stapelprojekt speichern unter …</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>The options of %1 were changed. Save them before opening another project?</source>
        <translation>Die Optionen von %1 wurden geändert. Vor dem Öffnen eines anderen Projekts speichern?</translation>
    </message>
    <message>
        <source>The options of %1 were changed. Save them before starting a new project?</source>
        <translation>Die Optionen von %1 wurden geändert. Vor dem Anlegen eines neuen Projekts speichern?</translation>
    </message>
</context>
<context>
    <name>lc::TqmReportPreview</name>
    <message>
        <source>Report These Failures</source>
        <translation>Diese Fehler melden</translation>
    </message>
    <message>
        <source>Opening the report page sends the following to the product&apos;s web site, in its address. Nothing is sent unless you open it.</source>
        <translation>Das Öffnen der Meldeseite sendet Folgendes in ihrer Adresse an die Website des Produkts. Ohne Öffnen wird nichts gesendet.</translation>
    </message>
    <message>
        <source>What the report sends</source>
        <translation>Was die Meldung sendet</translation>
    </message>
    <message>
        <source>&amp;Open the Report Page</source>
        <translation>Meldeseite ö&amp;ffnen</translation>
    </message>
</context>
<context>
    <name>lc::TqmRunControl</name>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Der Ordner %1 existiert nicht.</translation>
    </message>
</context>
<context>
    <name>lc::TqmSourceOptions</name>
    <message>
        <source>&amp;Delete each source once its text is written</source>
        <translation>Jede Quelle &amp;löschen, sobald ihr Text geschrieben ist</translation>
    </message>
    <message>
        <source>nothing: sources keep their names</source>
        <translation>nichts: Die Quellen behalten ihre Namen</translation>
    </message>
    <message>
        <source>Re&amp;name each source by adding:</source>
        <translation>Jede Quelle umbe&amp;nennen durch Anhängen von:</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Both change your documents: a deleted source does not go to the wastebasket, and a renamed one is found only under its new name. A source is touched only once its whole text is written, and kept where the text may not hold all of it.</source>
        <translation>Beide verändern Ihre Dokumente: Eine gelöschte Quelle kommt nicht in den Papierkorb, und eine umbenannte findet sich nur unter ihrem neuen Namen. Eine Quelle wird erst angefasst, wenn ihr ganzer Text geschrieben ist, und behalten, wo der Text nicht alles von ihr enthalten kann.</translation>
    </message>
</context>
<context>
    <name>lc::TqmStatusLine</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 of %2 in %3, %4, %5 skipped</source>
        <translation>%1 von %2 in %3, %4, %5 übersprungen</translation>
    </message>
    <message numerus="yes">
        <source>, %Ln with warnings</source>
        <translation>
            <numerusform>, %Ln mit Warnung</numerusform>
            <numerusform>, %Ln mit Warnungen</numerusform>
        </translation>
    </message>
    <message>
        <source>Report these failures…</source>
        <translation>Diese Fehler melden …</translation>
    </message>
    <message>
        <source>%1 of %2 converted</source>
        <translation>%1 von %2 konvertiert</translation>
    </message>
    <message>
        <source>%1 of %2 so far converted</source>
        <translation>%1 von bisher %2 konvertiert</translation>
    </message>
    <message>
        <source>, %1 files/s</source>
        <translation>, %1 Dateien/s</translation>
    </message>
    <message>
        <source>, %1 left</source>
        <translation>, noch %1</translation>
    </message>
    <message>
        <source>Converted %1</source>
        <translation>Konvertiert: %1</translation>
    </message>
    <message>
        <source>Stopped: converted %1</source>
        <translation>Abgebrochen: konvertiert %1</translation>
    </message>
    <message>
        <source>Paused: %1 of %2 left, %3</source>
        <translation>Pausiert: %1 von %2 übrig, %3</translation>
    </message>
    <message numerus="yes">
        <source>%Ln file(s) listed from another Source: Convert searches the Source shown</source>
        <translation>
            <numerusform>%Ln Datei aus einer anderen Quelle aufgelistet: „Konvertieren“ durchsucht die angezeigte Quelle</numerusform>
            <numerusform>%Ln Dateien aus einer anderen Quelle aufgelistet: „Konvertieren“ durchsucht die angezeigte Quelle</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln file(s) listed</source>
        <translation>
            <numerusform>%Ln Datei aufgelistet</numerusform>
            <numerusform>%Ln Dateien aufgelistet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Searching: %Ln file(s) so far</source>
        <translation>
            <numerusform>Suche: bisher %Ln Datei</numerusform>
            <numerusform>Suche: bisher %Ln Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Der Ordner %1 existiert nicht.</translation>
    </message>
    <message>
        <source>No %1 files in %2</source>
        <translation>Keine %1-Dateien in %2</translation>
    </message>
    <message numerus="yes">
        <source>Found %Ln file(s)</source>
        <translation>
            <numerusform>%Ln Datei gefunden</numerusform>
            <numerusform>%Ln Dateien gefunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopping: the converters finish their current files</source>
        <translation>Abbrechen: Die Konverter beenden ihre aktuellen Dateien</translation>
    </message>
    <message>
        <source>Pausing: the converters finish their current files</source>
        <translation>Pausieren: Die Konverter beenden ihre aktuellen Dateien</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Show only the rows of one kind</source>
        <translation>Nur die Zeilen einer Art zeigen</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Done with failures or warnings</source>
        <translation>Fertig, mit Fehlern oder Warnungen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Zeigen:</translation>
    </message>
</context>
</TS>
