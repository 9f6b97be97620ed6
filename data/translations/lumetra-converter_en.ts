<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QObject</name>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do&amp;n&apos;t Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::CoreText</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open folder &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create folder &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to Save Stream &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is a link.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an RTF document and not plain text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the document ends before its last closing brace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>content after the end of the document was not converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it changed after it was converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another file took its name after it was converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it was still open for writing by another program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it was removed by another program before this run removed it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it lies outside the source folder (reached through a link)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the run ended before it could be deleted or renamed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its text read back from the file system differs from what was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it could not be deleted: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it could not be renamed to &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its text could not be made durable: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::FileTypes</name>
    <message>
        <source>Rich Text Format (*.rtf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lumetra Project</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::Manual</name>
    <message>
        <source>The manual %1 is not there.

Its manual page (man lumetra-converter) tells about the options too.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::TqmFileListModel</name>
    <message>
        <source>Failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kept: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not converted yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (kept: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::TqmFrmAbout</name>
    <message>
        <source>Copyright (c) 2020 Lumetra Software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free software under the MIT License.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::TqmFrmCfg</name>
    <message>
        <source>Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please add/delete/modify the options by yourself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click here to see the details about the options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meaning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-click an option to add its line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: no option is called &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: &quot;%2&quot; is no %3, %4 applies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kept as typed, but read as their defaults: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options the program reads</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::TqmFrmMain</name>
    <message>
        <source>&amp;Convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert the file(s) instantly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check &amp;Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send us e-mail for support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sea&amp;rch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search files from the source folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vie&amp;w</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View the convert result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paus&amp;e</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a folder and click &quot;Search&quot; to list files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;iles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose file(s) and click &quot;Convert&quot; to convert them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fo&amp;lder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a target folder to save the converted file(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose source folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose source files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose target folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Su&amp;b folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open target folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose or drag &amp; drop source folder or file(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose or drag &amp; drop target folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag &amp; drop file(s) here and click &quot;Convert&quot; to convert them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View  Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View  Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Continue the paused run with the %Ln file(s) left</source>
        <translation>
            <numerusform>Continue the paused run with the %Ln file left</numerusform>
            <numerusform>Continue the paused run with the %Ln files left</numerusform>
        </translation>
    </message>
    <message>
        <source>The options of %1 were changed. Save them before closing?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the source folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the target folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Replace the list and the results of its run by the %Ln dropped file(s)?</source>
        <translation>
            <numerusform>Replace the list and the results of its run by the %Ln dropped file?</numerusform>
            <numerusform>Replace the list and the results of its run by the %Ln dropped files?</numerusform>
        </translation>
    </message>
    <message>
        <source>Log File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A conversion is running (%1 of %2 done). Stop it and close?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Stop and Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Replace the list and the results of its paused run? %Ln file(s) are left to convert.</source>
        <translation>
            <numerusform>Replace the list and the results of its paused run? %Ln file is left to convert.</numerusform>
            <numerusform>Replace the list and the results of its paused run? %Ln files are left to convert.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Discard the Paused Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keep It</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export the List…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config the options of the batch project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;older</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+Down lists the recent projects</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::TqmListFilter</name>
    <message>
        <source>All files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With warnings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not converted yet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::TqmListNotes</name>
    <message>
        <source>Drag &amp; drop file(s) here and click &quot;Convert&quot; to convert them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 rows hidden by the filter “%2” – &lt;a href=&quot;all&quot;&gt;show all&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::TqmMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R&amp;un</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setti&amp;ngs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::TqmProjectActions</name>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a batch project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New a batch project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config the options of the batch project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sa&amp;ve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the batch project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the batch project as ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The options of %1 were changed. Save them before opening another project?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The options of %1 were changed. Save them before starting a new project?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::TqmReportPreview</name>
    <message>
        <source>Report These Failures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening the report page sends the following to the product&apos;s web site, in its address. Nothing is sent unless you open it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What the report sends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open the Report Page</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::TqmRunControl</name>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::TqmSourceOptions</name>
    <message>
        <source>&amp;Delete each source once its text is written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing: sources keep their names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;name each source by adding:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Both change your documents: a deleted source does not go to the wastebasket, and a renamed one is found only under its new name. A source is touched only once its whole text is written, and kept where the text may not hold all of it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lc::TqmStatusLine</name>
    <message>
        <source>%1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 in %3, %4, %5 skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>, %Ln with warnings</source>
        <translation>
            <numerusform>, %Ln with a warning</numerusform>
            <numerusform>, %Ln with warnings</numerusform>
        </translation>
    </message>
    <message>
        <source>Report these failures…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 so far converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 files/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converted %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped: converted %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused: %1 of %2 left, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln file(s) listed from another Source: Convert searches the Source shown</source>
        <translation>
            <numerusform>%Ln file listed from another Source: Convert searches the Source shown</numerusform>
            <numerusform>%Ln files listed from another Source: Convert searches the Source shown</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln file(s) listed</source>
        <translation>
            <numerusform>%Ln file listed</numerusform>
            <numerusform>%Ln files listed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Searching: %Ln file(s) so far</source>
        <translation>
            <numerusform>Searching: %Ln file so far</numerusform>
            <numerusform>Searching: %Ln files so far</numerusform>
        </translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No %1 files in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Found %Ln file(s)</source>
        <translation>
            <numerusform>Found %Ln file</numerusform>
            <numerusform>Found %Ln files</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopping: the converters finish their current files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pausing: the converters finish their current files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show only the rows of one kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done with failures or warnings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
