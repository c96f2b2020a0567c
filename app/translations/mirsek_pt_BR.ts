<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Accessibility</name>
    <message>
        <source>Search criteria</source>
        <translation>Critérios de pesquisa</translation>
    </message>
    <message>
        <source>The file mask: * any run of characters, ? one character, letters in any case</source>
        <translation>A máscara de arquivo: * qualquer sequência de caracteres, ? um caractere, letras sem diferenciar maiúsculas</translation>
    </message>
    <message>
        <source>The folder to search</source>
        <translation>A pasta a pesquisar</translation>
    </message>
    <message>
        <source>Search the folders below the folder as well</source>
        <translation>Pesquisar também as pastas abaixo da pasta</translation>
    </message>
    <message>
        <source>Words to find inside the files; words in double quotes count as one</source>
        <translation>Palavras a procurar dentro dos arquivos; palavras entre aspas duplas contam como uma</translation>
    </message>
    <message>
        <source>Find the words only as whole words</source>
        <translation>Encontrar as palavras somente como palavras inteiras</translation>
    </message>
    <message>
        <source>Letter case must match the words</source>
        <translation>Maiúsculas e minúsculas devem coincidir com as palavras</translation>
    </message>
    <message>
        <source>A file matches when any of the words occurs</source>
        <translation>Um arquivo corresponde quando qualquer uma das palavras ocorre</translation>
    </message>
    <message>
        <source>A file matches when all of the words occur</source>
        <translation>Um arquivo corresponde quando todas as palavras ocorrem</translation>
    </message>
    <message>
        <source>A file matches when the whole text occurs as one phrase</source>
        <translation>Um arquivo corresponde quando o texto inteiro ocorre como uma frase</translation>
    </message>
    <message>
        <source>File conditions</source>
        <translation>Condições de arquivo</translation>
    </message>
    <message>
        <source>One condition a row: the date or size, how it compares, and the value</source>
        <translation>Uma condição por linha: a data ou o tamanho, como se compara e o valor</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Condição</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Comparação</translation>
    </message>
    <message>
        <source>Size in KB</source>
        <translation>Tamanho em KB</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Condições</translation>
    </message>
    <message>
        <source>Combination of the conditions</source>
        <translation>Combinação das condições</translation>
    </message>
    <message>
        <source>Whether a file must meet any condition or all of them</source>
        <translation>Se um arquivo deve atender a qualquer condição ou a todas</translation>
    </message>
    <message>
        <source>Add a row for a condition</source>
        <translation>Adicionar uma linha para uma condição</translation>
    </message>
    <message>
        <source>Remove the current row</source>
        <translation>Remover a linha atual</translation>
    </message>
    <message>
        <source>Remove every condition</source>
        <translation>Remover todas as condições</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Resultados da pesquisa</translation>
    </message>
    <message>
        <source>The files found with their folder, size and dates; Enter opens the selected file, the Menu key shows its menu</source>
        <translation>Os arquivos encontrados com sua pasta, tamanho e datas; Enter abre o arquivo selecionado, a tecla Menu mostra o menu dele</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra de ferramentas</translation>
    </message>
    <message>
        <source>Search animation</source>
        <translation>Animação de pesquisa</translation>
    </message>
    <message>
        <source>Moves while a search runs</source>
        <translation>Move-se enquanto uma pesquisa está em andamento</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Entries examined</source>
        <translation>Entradas examinadas</translation>
    </message>
    <message>
        <source>Files found</source>
        <translation>Arquivos encontrados</translation>
    </message>
    <message>
        <source>Megabytes found</source>
        <translation>Megabytes encontrados</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progresso</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Visualização</translation>
    </message>
    <message>
        <source>Preview of the hits</source>
        <translation>Visualização das ocorrências</translation>
    </message>
    <message>
        <source>The lines of the selected file that hold the words</source>
        <translation>As linhas do arquivo selecionado que contêm as palavras</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>(Empty)</source>
        <translation>(Vazio)</translation>
    </message>
</context>
<context>
    <name>mirsek::ErrorBox</name>
    <message>
        <source>The folder %1 does not exist</source>
        <translation>A pasta %1 não existe</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Não é possível ler a pasta %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 não é uma pasta</translation>
    </message>
    <message>
        <source>Cannot find the working folder for %1</source>
        <translation>Não é possível encontrar a pasta de trabalho para %1</translation>
    </message>
    <message>
        <source>Length of text to be found must be 255 characters or less</source>
        <translation>O texto a procurar deve ter no máximo 255 caracteres</translation>
    </message>
    <message>
        <source>A folder to skip is given by its name, without &quot;/&quot;: %1</source>
        <translation>Uma pasta a ignorar é indicada pelo nome, sem &quot;/&quot;: %1</translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1 (at position %2)</source>
        <translation>A expressão regular não é válida: %1 (na posição %2)</translation>
    </message>
    <message>
        <source>The words cannot be prepared: %1</source>
        <translation>Não é possível preparar as palavras: %1</translation>
    </message>
    <message>
        <source>No program was given.</source>
        <translation>Nenhum programa foi informado.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; was not found.</source>
        <translation>O programa &quot;%1&quot; não foi encontrado.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started in %2: %3</source>
        <translation>Não foi possível iniciar &quot;%1&quot; em %2: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started: %2</source>
        <translation>Não foi possível iniciar &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>The application &quot;%1&quot; is not installed.</source>
        <translation>O aplicativo &quot;%1&quot; não está instalado.</translation>
    </message>
    <message>
        <source>The desktop entry of &quot;%1&quot; has an Exec line that cannot be read.</source>
        <translation>A entrada de desktop de &quot;%1&quot; tem uma linha Exec que não pode ser lida.</translation>
    </message>
    <message>
        <source>No file was given to &quot;%1&quot;.</source>
        <translation>Nenhum arquivo foi passado para &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not apply to the selected files.</source>
        <translation>&quot;%1&quot; não se aplica aos arquivos selecionados.</translation>
    </message>
    <message>
        <source>The Exec line of %1 cannot be read.</source>
        <translation>A linha Exec de %1 não pode ser lida.</translation>
    </message>
    <message>
        <source>The Exec line of %1 names no program.</source>
        <translation>A linha Exec de %1 não indica nenhum programa.</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;.</source>
        <translation>Não foi possível abrir &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Could not choose an application for &quot;%1&quot;.</source>
        <translation>Não foi possível escolher um aplicativo para &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Could not show the folder of &quot;%1&quot;.</source>
        <translation>Não foi possível mostrar a pasta de &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Could not show the properties of &quot;%1&quot;.</source>
        <translation>Não foi possível mostrar as propriedades de &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>No application is selected.</source>
        <translation>Nenhum aplicativo está selecionado.</translation>
    </message>
    <message>
        <source>No application is registered to open &quot;%1&quot; (%2).</source>
        <translation>Nenhum aplicativo está registrado para abrir &quot;%1&quot; (%2).</translation>
    </message>
    <message>
        <source>Nothing on this desktop could open &quot;%1&quot;.</source>
        <translation>Nada neste ambiente de trabalho conseguiu abrir &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be moved to the trash: %2</source>
        <translation>Não foi possível mover &quot;%1&quot; para a lixeira: %2</translation>
    </message>
    <message>
        <source>A file name cannot be empty.</source>
        <translation>Um nome de arquivo não pode ser vazio.</translation>
    </message>
    <message>
        <source>%1 cannot be used as a file name.</source>
        <translation>%1 não pode ser usado como nome de arquivo.</translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot;: %1.</source>
        <translation>Um nome de arquivo não pode conter &quot;/&quot;: %1.</translation>
    </message>
    <message>
        <source>A file name cannot contain a NUL character.</source>
        <translation>Um nome de arquivo não pode conter um caractere NUL.</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2: %3.</source>
        <translation>Não é possível renomear %1 para %2: %3.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: it is not a regular file.</source>
        <translation>Não é possível salvar a pesquisa em %1: não é um arquivo comum.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: the file could not be written.</source>
        <translation>Não é possível salvar a pesquisa em %1: o arquivo não pôde ser gravado.</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: %2.</source>
        <translation>Não é possível salvar a pesquisa em %1: %2.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Não é possível gravar em %1</translation>
    </message>
    <message>
        <source>Error creating system registry entry %1: %2</source>
        <translation>Erro ao criar a entrada de registro do sistema %1: %2</translation>
    </message>
    <message>
        <source>The registry key %1 could not be removed: %2</source>
        <translation>Não foi possível remover a chave de registro %1: %2</translation>
    </message>
    <message>
        <source>A call to an OS function failed</source>
        <translation>Falhou uma chamada a uma função do sistema operacional</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erro desconhecido</translation>
    </message>
    <message>
        <source>System Error.  Code: %1.
%2</source>
        <translation>Erro do sistema. Código: %1.
%2</translation>
    </message>
    <message>
        <source>Type the command to open the file with.</source>
        <translation>Digite o comando com que abrir o arquivo.</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be read: %2</source>
        <translation>O comando &quot;%1&quot; não pode ser lido: %2</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be started: %2</source>
        <translation>O comando &quot;%1&quot; não pode ser iniciado: %2</translation>
    </message>
    <message>
        <source>The search ended on an error</source>
        <translation>A pesquisa terminou com um erro</translation>
    </message>
    <message>
        <source>Nothing on this desktop could show &quot;%1&quot;.</source>
        <translation>Nada neste ambiente de trabalho conseguiu mostrar &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>mirsek::ItemMenu</name>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Abrir</translation>
    </message>
    <message>
        <source>Other &amp;Application...</source>
        <translation>Outro &amp;aplicativo…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Recor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Copy &amp;Location</source>
        <translation>Copiar &amp;local</translation>
    </message>
    <message>
        <source>Rena&amp;me...</source>
        <translation>Re&amp;nomear…</translation>
    </message>
    <message>
        <source>Open Containing &amp;Folder</source>
        <translation>Abrir a &amp;pasta que o contém</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>Propri&amp;edades</translation>
    </message>
    <message>
        <source>Open &amp;With</source>
        <translation>Abrir co&amp;m</translation>
    </message>
    <message>
        <source>No Common Application</source>
        <translation>Nenhum aplicativo em comum</translation>
    </message>
    <message>
        <source>Mo&amp;ve to Trash</source>
        <translation>Mover para a li&amp;xeira</translation>
    </message>
</context>
<context>
    <name>mirsek::Preview</name>
    <message>
        <source>This is a folder now, not a file: nothing to show.</source>
        <translation>Agora é uma pasta, não um arquivo: nada a mostrar.</translation>
    </message>
    <message>
        <source>This is a FIFO now, not a file: nothing to show.</source>
        <extracomment>A FIFO: a named pipe</extracomment>
        <translation>Agora é um FIFO, não um arquivo: nada a mostrar.</translation>
    </message>
    <message>
        <source>This is a socket now, not a file: nothing to show.</source>
        <translation>Agora é um socket, não um arquivo: nada a mostrar.</translation>
    </message>
    <message>
        <source>This is a device now, not a file: nothing to show.</source>
        <translation>Agora é um dispositivo, não um arquivo: nada a mostrar.</translation>
    </message>
    <message>
        <source>This is not a regular file now: nothing to show.</source>
        <translation>Agora não é um arquivo comum: nada a mostrar.</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now in its first %L2 MB.</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 how many megabytes of it were searched</extracomment>
        <translation>
            <numerusform>Um arquivo binário de %L1 byte: agora não há ocorrências nos seus primeiros %L2 MB.</numerusform>
            <numerusform>Um arquivo binário de %L1 bytes: agora não há ocorrências nos seus primeiros %L2 MB.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>Um arquivo binário de %L1 byte: agora não há ocorrências no arquivo.</numerusform>
            <numerusform>Um arquivo binário de %L1 bytes: agora não há ocorrências no arquivo.</numerusform>
        </translation>
    </message>
    <message>
        <source>No hits in the member now in its first %L1 MB.</source>
        <translation>Agora não há ocorrências nos primeiros %L1 MB do arquivo do pacote.</translation>
    </message>
    <message>
        <source>No hits in the member now.</source>
        <translation>Agora não há ocorrências no arquivo do pacote.</translation>
    </message>
    <message>
        <source>No hits in the file now in its first %L1 MB.</source>
        <translation>Agora não há ocorrências nos primeiros %L1 MB do arquivo.</translation>
    </message>
    <message>
        <source>No hits in the file now.</source>
        <translation>Agora não há ocorrências no arquivo.</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now in its first %L1 MB.</source>
        <translation>Um arquivo binário do pacote: agora não há ocorrências nos seus primeiros %L1 MB.</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now.</source>
        <translation>Um arquivo binário do pacote: agora não há ocorrências nele.</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now in its first %L1 MB.</source>
        <translation>Um arquivo binário: agora não há ocorrências nos seus primeiros %L1 MB.</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now.</source>
        <translation>Um arquivo binário: agora não há ocorrências no arquivo.</translation>
    </message>
    <message>
        <source>A binary member: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the member&apos;s start in bytes, %2 the same in hexadecimal</extracomment>
        <translation>Um arquivo binário do pacote: a primeira ocorrência está na posição %L1 (0x%2).</translation>
    </message>
    <message>
        <source>A binary file: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the start of the file&apos;s text in bytes, %2 the same in hexadecimal</extracomment>
        <translation>Um arquivo binário: a primeira ocorrência está na posição %L1 (0x%2).</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: the first hit is at offset %L2 (0x%3).</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 the hit&apos;s offset from its start, %3 the same in hexadecimal</extracomment>
        <translation>
            <numerusform>Um arquivo binário de %L1 byte: a primeira ocorrência está na posição %L2 (0x%3).</numerusform>
            <numerusform>Um arquivo binário de %L1 bytes: a primeira ocorrência está na posição %L2 (0x%3).</numerusform>
        </translation>
    </message>
    <message>
        <source>more… (further hits after line %L1)</source>
        <extracomment>%L1 is the number of the last line shown</extracomment>
        <translation>mais… (mais ocorrências depois da linha %L1)</translation>
    </message>
    <message>
        <source>more…</source>
        <translation>mais…</translation>
    </message>
    <message>
        <source>The member is encrypted: nothing of it can be shown.</source>
        <translation>O arquivo do pacote está criptografado: nada dele pode ser mostrado.</translation>
    </message>
    <message>
        <source>The file is encrypted: nothing of it can be shown.</source>
        <translation>O arquivo está criptografado: nada dele pode ser mostrado.</translation>
    </message>
    <message>
        <source>The member was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>O arquivo do pacote foi lido só até o limite contra bombas de descompactação (%1).</translation>
    </message>
    <message>
        <source>The file was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>O arquivo foi lido só até o limite contra bombas de descompactação (%1).</translation>
    </message>
    <message>
        <source>The member is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>O arquivo do pacote está danificado: foi lido até a parte danificada (%1).</translation>
    </message>
    <message>
        <source>The file is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>O arquivo está danificado: foi lido até a parte danificada (%1).</translation>
    </message>
    <message>
        <source>The member can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>O arquivo do pacote não pode ser lido: %1.</translation>
    </message>
    <message>
        <source>The file can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>O arquivo não pode ser lido: %1.</translation>
    </message>
    <message>
        <source>The member is no longer in its archive: nothing to show.</source>
        <translation>O arquivo não está mais no seu pacote: nada a mostrar.</translation>
    </message>
    <message>
        <source>The member is empty.</source>
        <translation>O arquivo do pacote está vazio.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>O arquivo está vazio.</translation>
    </message>
    <message>
        <source>A binary member.</source>
        <translation>Um arquivo binário do pacote.</translation>
    </message>
    <message>
        <source>A binary file.</source>
        <translation>Um arquivo binário.</translation>
    </message>
    <message>
        <source>Letters beyond A to Z are marked only as typed.</source>
        <translation>Letras além de A a Z são marcadas só como foram digitadas.</translation>
    </message>
    <message>
        <source>The member changed while it was read: nothing to show.</source>
        <translation>O arquivo do pacote mudou enquanto era lido: nada a mostrar.</translation>
    </message>
    <message>
        <source>The file changed while it was read: nothing to show.</source>
        <translation>O arquivo mudou enquanto era lido: nada a mostrar.</translation>
    </message>
    <message>
        <source>more… (the member was searched up to %L1 MB)</source>
        <extracomment>%L1 is a number of megabytes</extracomment>
        <translation>mais… (o arquivo do pacote foi pesquisado até %L1 MB)</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB)</source>
        <translation>mais… (o arquivo foi pesquisado até %L1 MB)</translation>
    </message>
    <message>
        <source>The archive is gone: it no longer exists.</source>
        <translation>O pacote sumiu: ele não existe mais.</translation>
    </message>
    <message>
        <source>The file is gone: it no longer exists.</source>
        <translation>O arquivo sumiu: ele não existe mais.</translation>
    </message>
    <message>
        <source>The archive can&apos;t be read: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>O pacote não pode ser lido: %1.</translation>
    </message>
    <message numerus="yes">
        <source>The file has changed since the search: %L1 bytes then, %L2 now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes when it was found, %L2 its size now</extracomment>
        <translation>
            <numerusform>O arquivo mudou desde a pesquisa: %L1 byte antes, %L2 agora.</numerusform>
            <numerusform>O arquivo mudou desde a pesquisa: %L1 bytes antes, %L2 agora.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>Um arquivo binário de %L1 byte.</numerusform>
            <numerusform>Um arquivo binário de %L1 bytes.</numerusform>
        </translation>
    </message>
    <message>
        <source>The file can&apos;t be read.</source>
        <translation>O arquivo não pode ser lido.</translation>
    </message>
    <message>
        <source>The file shrank while it was read: nothing to show.</source>
        <translation>O arquivo diminuiu enquanto era lido: nada a mostrar.</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB of %L2 MB)</source>
        <extracomment>%L1 and %L2 are numbers of megabytes: how far the file was searched, and its size</extracomment>
        <translation>mais… (o arquivo foi pesquisado até %L1 MB de %L2 MB)</translation>
    </message>
</context>
<context>
    <name>mirsek::TConditionsPage</name>
    <message>
        <source>Creation date</source>
        <translation>Data de criação</translation>
    </message>
    <message>
        <source>Last access date</source>
        <translation>Data do último acesso</translation>
    </message>
    <message>
        <source>Modification date</source>
        <translation>Data de modificação</translation>
    </message>
    <message>
        <source>Size (KB)</source>
        <translation>Tamanho (KB)</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>igual a</translation>
    </message>
    <message>
        <source>not equals</source>
        <translation>diferente de</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>maior que</translation>
    </message>
    <message>
        <source>is smaller than</source>
        <translation>menor que</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Condição</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Operador</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Match any (OR)</source>
        <translation>Atender a qualquer uma (OU)</translation>
    </message>
    <message>
        <source>Match all (AND)</source>
        <translation>Atender a todas (E)</translation>
    </message>
    <message>
        <source>&amp;Add Row</source>
        <translation>A&amp;dicionar linha</translation>
    </message>
    <message>
        <source>&amp;Remove row</source>
        <translation>&amp;Remover linha</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Limpar tudo</translation>
    </message>
</context>
<context>
    <name>mirsek::TFiltersPage</name>
    <message>
        <source>More file masks, separated by &quot;;&quot;: a name is listed when it matches the General mask or one of these</source>
        <translation>Mais máscaras de arquivo, separadas por &quot;;&quot;: um nome é listado quando corresponde à máscara da aba Geral ou a uma destas</translation>
    </message>
    <message>
        <source>Folder names or masks, separated by &quot;;&quot;, that the search neither enters nor counts, e.g. .git;node_modules;build</source>
        <translation>Nomes ou máscaras de pastas, separados por &quot;;&quot;, em que a pesquisa não entra nem conta, p. ex. .git;node_modules;build</translation>
    </message>
    <message>
        <source>Also &amp;masks:</source>
        <translation>&amp;Outras máscaras:</translation>
    </message>
    <message>
        <source>S&amp;kip folders:</source>
        <translation>Pastas a &amp;ignorar:</translation>
    </message>
    <message>
        <source>Words are a regular e&amp;xpression</source>
        <translation>As palavras são uma expressão &amp;regular</translation>
    </message>
    <message>
        <source>The words are one regular expression (RE2); ^ and $ match at every line, as in grep -E</source>
        <translation>As palavras são uma expressão regular (RE2); ^ e $ correspondem em cada linha, como no grep -E</translation>
    </message>
    <message>
        <source>Match &amp;Unicode letters regardless of case</source>
        <translation>Letras &amp;Unicode sem diferenciar maiúsculas</translation>
    </message>
    <message>
        <source>Without Case Sensitive, letters beyond a to z match in either case as well</source>
        <translation>Sem &quot;Diferenciar maiúsculas&quot;, letras além de a a z também correspondem em ambas as formas</translation>
    </message>
    <message>
        <source>Search inside compressed files and &amp;archives</source>
        <translation>Pesquisar dentro de arquivos compac&amp;tados e pacotes</translation>
    </message>
    <message>
        <source>Compressed files (gzip, bzip2, xz, zstd, lz4) are searched decompressed, and the files in zip, tar, 7z, cpio, ar and ISO archives like files of their own</source>
        <translation>Arquivos compactados (gzip, bzip2, xz, zstd, lz4) são pesquisados descompactados, e os arquivos dentro de pacotes zip, tar, 7z, cpio, ar e ISO como arquivos próprios</translation>
    </message>
    <message>
        <source>Search inside &amp;documents (PDF, OpenDocument, Office)</source>
        <translation>Pesquisar dentro de &amp;documentos (PDF, OpenDocument, Office)</translation>
    </message>
    <message>
        <source>The text of PDF, OpenDocument and Office files is searched as a reader sees it</source>
        <translation>O texto de arquivos PDF, OpenDocument e Office é pesquisado como um leitor o vê</translation>
    </message>
</context>
<context>
    <name>mirsek::TOpenWithDialog</name>
    <message>
        <source>Open With</source>
        <translation>Abrir com</translation>
    </message>
    <message>
        <source>No application is registered for %1 (%2). Choose one, or type a command:</source>
        <translation>Nenhum aplicativo está registrado para %1 (%2). Escolha um ou digite um comando:</translation>
    </message>
    <message>
        <source>Choose the program to open &quot;%1&quot; with:</source>
        <translation>Escolha o programa para abrir “%1”:</translation>
    </message>
    <message>
        <source>&amp;Command:</source>
        <translation>&amp;Comando:</translation>
    </message>
    <message>
        <source>A program and its options; the file comes last</source>
        <translation>Um programa e suas opções; o arquivo vem por último</translation>
    </message>
    <message>
        <source>Run in a &amp;terminal</source>
        <translation>Executar em um &amp;terminal</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Outro…</translation>
    </message>
    <message>
        <source>Choose a program</source>
        <translation>Escolher um programa</translation>
    </message>
</context>
<context>
    <name>mirsek::TPreviewPane</name>
    <message>
        <source>Preview</source>
        <translation>Visualização</translation>
    </message>
    <message>
        <source>The file can&apos;t be shown: %1</source>
        <extracomment>%1 is the reason, as the system gives it</extracomment>
        <translation>Não é possível mostrar o arquivo: %1</translation>
    </message>
</context>
<context>
    <name>mirsek::TPropertiesDialog</name>
    <message numerus="yes">
        <source>%L1 bytes</source>
        <extracomment>%L1 is the size in bytes</extracomment>
        <translation>
            <numerusform>%L1 byte</numerusform>
            <numerusform>%L1 bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>Properties of %1</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation>Propriedades de %1</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nome:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Pasta:</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Erro:</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>Não foi possível ler o arquivo: %1</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Tipo:</translation>
    </message>
    <message>
        <source>Broken link</source>
        <translation>Link quebrado</translation>
    </message>
    <message>
        <source>Link target:</source>
        <translation>Destino do link:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Tamanho:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Modificado:</translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation>Último acesso:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Criado:</translation>
    </message>
    <message>
        <source>Not recorded by the file system</source>
        <translation>Não registrado pelo sistema de arquivos</translation>
    </message>
    <message>
        <source>Permissions:</source>
        <translation>Permissões:</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>Proprietário:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Grupo:</translation>
    </message>
</context>
<context>
    <name>mirsek::TResultModel</name>
    <message>
        <source>Filename</source>
        <translation>Nome do arquivo</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Pasta</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Date last modified</source>
        <translation>Modificado</translation>
    </message>
    <message>
        <source>Date last accessed</source>
        <translation>Acessado</translation>
    </message>
    <message>
        <source>Date created</source>
        <translation>Criado</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Copyright © the Mirsek developers.</source>
        <translation>Copyright © os desenvolvedores do Mirsek.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>“Find the file, then the word in it.”</source>
        <translation>“Encontre o arquivo, depois a palavra nele.”</translation>
    </message>
    <message>
        <source>Free software under the MIT License.</source>
        <translation>Software livre sob a licença MIT.</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmIndexSettings</name>
    <message>
        <source>Index Settings</source>
        <translation>Configurações do índice</translation>
    </message>
    <message>
        <source>&amp;Folders to index:</source>
        <translation>&amp;Pastas a indexar:</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Adicionar…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Remover</translation>
    </message>
    <message>
        <source>Count &amp;hidden entries (names beginning with a dot)</source>
        <translation>Contar entradas &amp;ocultas (nomes que começam com um ponto)</translation>
    </message>
    <message>
        <source>Other file systems are left out unless they are named here.</source>
        <translation>Outros sistemas de arquivos ficam de fora, a menos que sejam nomeados aqui.</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>Selecione uma pasta:</translation>
    </message>
    <message>
        <source>&amp;Leave out these folders (names or masks, separated by ;):</source>
        <translation>&amp;Deixar de fora estas pastas (nomes ou máscaras, separados por ;):</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmMain</name>
    <message>
        <source>Start Search</source>
        <translation>Iniciar pesquisa</translation>
    </message>
    <message>
        <source>Pause search</source>
        <translation>Pausar a pesquisa</translation>
    </message>
    <message>
        <source>Clear the current screen</source>
        <translation>Limpar a tela atual</translation>
    </message>
    <message>
        <source>What is this about?</source>
        <translation>Do que se trata?</translation>
    </message>
    <message>
        <source>Open a file with the default viewer</source>
        <translation>Abrir um arquivo com o visualizador padrão</translation>
    </message>
    <message>
        <source>Choose the program to open selection with...</source>
        <translation>Escolher o programa com que abrir a seleção…</translation>
    </message>
    <message>
        <source>Opens the folder of current selected item</source>
        <translation>Abre a pasta do item selecionado</translation>
    </message>
    <message>
        <source>Show properties of selected file</source>
        <translation>Mostrar as propriedades do arquivo selecionado</translation>
    </message>
    <message>
        <source>Registers the Mirsek ShellHook</source>
        <translation>Registra o ShellHook do Mirsek</translation>
    </message>
    <message>
        <source>Unregisters Mirsek Shell services</source>
        <translation>Cancela o registro dos serviços de shell do Mirsek</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;juda</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra de ferramentas</translation>
    </message>
    <message>
        <source>Search for:</source>
        <translation>Pesquisar por:</translation>
    </message>
    <message>
        <source>File&amp;mask:</source>
        <translation>&amp;Máscara:</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>Selecione uma pasta:</translation>
    </message>
    <message>
        <source>Fol&amp;ders:</source>
        <translation>Pas&amp;tas:</translation>
    </message>
    <message>
        <source>Search &amp;subfolders</source>
        <translation>Pesquisar em &amp;subpastas</translation>
    </message>
    <message>
        <source>&amp;Words:</source>
        <translation>Pa&amp;lavras:</translation>
    </message>
    <message>
        <source>-- PAUSED --</source>
        <translation>-- PAUSADO --</translation>
    </message>
    <message>
        <source>Show the hits of the selected file</source>
        <translation>Mostrar as ocorrências do arquivo selecionado</translation>
    </message>
    <message>
        <source>Save the list as a table for a spreadsheet</source>
        <translation>Salvar a lista como tabela para uma planilha</translation>
    </message>
    <message>
        <source>Copy the selected file</source>
        <translation>Copiar o arquivo selecionado</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>E&amp;xibir</translation>
    </message>
    <message>
        <source>Tab-separated values (*.tsv)</source>
        <translation>Valores separados por tabulação (*.tsv)</translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)</source>
        <translation>Valores separados por vírgula (*.csv)</translation>
    </message>
    <message>
        <source>Save Search</source>
        <translation>Salvar pesquisa</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>&amp;Geral</translation>
    </message>
    <message>
        <source>File C&amp;onditions</source>
        <translation>&amp;Condições de arquivo</translation>
    </message>
    <message>
        <source>F&amp;ilters</source>
        <translation>&amp;Filtros</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Iniciar</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>Pa&amp;rar</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pausar</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Limpar</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Sobre…</translation>
    </message>
    <message>
        <source>&amp;Open selected...</source>
        <translation>&amp;Abrir seleção…</translation>
    </message>
    <message>
        <source>Open selected &amp;with...</source>
        <translation>Abrir seleção &amp;com…</translation>
    </message>
    <message>
        <source>Open &amp;folder...</source>
        <translation>Abrir pa&amp;sta…</translation>
    </message>
    <message>
        <source>File P&amp;roperties...</source>
        <translation>Propri&amp;edades do arquivo…</translation>
    </message>
    <message>
        <source>Re&amp;gister ShellHook</source>
        <translation>Re&amp;gistrar ShellHook</translation>
    </message>
    <message>
        <source>&amp;Unregister ShellHook</source>
        <translation>Ca&amp;ncelar registro do ShellHook</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>Sai&amp;r</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Fechar a janela</translation>
    </message>
    <message>
        <source>&amp;Save Search....</source>
        <translation>&amp;Salvar pesquisa…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Recor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;olar</translation>
    </message>
    <message>
        <source>Sear&amp;ch</source>
        <translation>&amp;Pesquisar</translation>
    </message>
    <message>
        <source>Whole wo&amp;rds</source>
        <translation>Palavras &amp;inteiras</translation>
    </message>
    <message>
        <source>C&amp;ase Sensitive</source>
        <translation>&amp;Diferenciar maiúsculas</translation>
    </message>
    <message>
        <source>Match an&amp;y</source>
        <translation>&amp;Qualquer uma</translation>
    </message>
    <message>
        <source>Match a&amp;ll</source>
        <translation>T&amp;odas</translation>
    </message>
    <message>
        <source>Match E&amp;xactly</source>
        <translation>F&amp;rase exata</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Visualização</translation>
    </message>
    <message>
        <source>The search thread could not be started: %1</source>
        <translation>Não foi possível iniciar a thread de pesquisa: %1</translation>
    </message>
    <message>
        <source>&amp;Instant search</source>
        <translation>Pesquisa &amp;instantânea</translation>
    </message>
    <message>
        <source>Filter an index of your files as you type the mask</source>
        <translation>Filtrar um índice dos seus arquivos enquanto você digita a máscara</translation>
    </message>
    <message>
        <source>&amp;Index Settings...</source>
        <translation>Configurações &amp;do índice…</translation>
    </message>
    <message>
        <source>Choose the folders the instant search indexes</source>
        <translation>Escolher as pastas que a pesquisa instantânea indexa</translation>
    </message>
    <message>
        <source>The index does not cover %1</source>
        <translation>O índice não abrange %1</translation>
    </message>
    <message>
        <source>The index cannot be used: %1</source>
        <translation>O índice não pode ser usado: %1</translation>
    </message>
    <message>
        <source>Bringing the index of your files up to date...</source>
        <translation>Atualizando o índice dos seus arquivos…</translation>
    </message>
    <message>
        <source>Index of %1 names, up to date at %2</source>
        <translation>Índice de %1 nomes, atualizado em %2</translation>
    </message>
    <message>
        <source>no live updates: %1</source>
        <translation>sem atualização ao vivo: %1</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit of %1 watched folders is reached</source>
        <translation>atualização ao vivo parcial: o limite do sistema de %1 pastas vigiadas foi atingido</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit on watched folders is reached</source>
        <translation>atualização ao vivo parcial: o limite do sistema de pastas vigiadas foi atingido</translation>
    </message>
    <message>
        <source>live updates partial: changes came too fast to follow, so the index was read again</source>
        <translation>atualização ao vivo parcial: as mudanças vieram rápido demais, então o índice foi lido de novo</translation>
    </message>
</context>
</TS>
