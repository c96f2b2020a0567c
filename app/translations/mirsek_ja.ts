<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>Accessibility</name>
    <message>
        <source>Search criteria</source>
        <translation>検索条件</translation>
    </message>
    <message>
        <source>The file mask: * any run of characters, ? one character, letters in any case</source>
        <translation>ファイルマスク: * は任意の文字列、? は 1 文字、英字の大文字と小文字は区別しません</translation>
    </message>
    <message>
        <source>The folder to search</source>
        <translation>検索するフォルダー</translation>
    </message>
    <message>
        <source>Search the folders below the folder as well</source>
        <translation>フォルダーの下のフォルダーも検索します</translation>
    </message>
    <message>
        <source>Words to find inside the files; words in double quotes count as one</source>
        <translation>ファイル内で探す語句。二重引用符で囲んだ語句は 1 つと数えます</translation>
    </message>
    <message>
        <source>Find the words only as whole words</source>
        <translation>語句を単語単位でのみ検索します</translation>
    </message>
    <message>
        <source>Letter case must match the words</source>
        <translation>大文字と小文字が語句と一致する必要があります</translation>
    </message>
    <message>
        <source>A file matches when any of the words occurs</source>
        <translation>いずれかの語句が含まれるファイルが一致します</translation>
    </message>
    <message>
        <source>A file matches when all of the words occur</source>
        <translation>すべての語句が含まれるファイルが一致します</translation>
    </message>
    <message>
        <source>A file matches when the whole text occurs as one phrase</source>
        <translation>テキスト全体が 1 つの語句として含まれるファイルが一致します</translation>
    </message>
    <message>
        <source>File conditions</source>
        <translation>ファイル条件</translation>
    </message>
    <message>
        <source>One condition a row: the date or size, how it compares, and the value</source>
        <translation>1 行に 1 条件: 日付またはサイズ、比較方法、値</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>条件</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>比較</translation>
    </message>
    <message>
        <source>Size in KB</source>
        <translation>サイズ (KB)</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>条件</translation>
    </message>
    <message>
        <source>Combination of the conditions</source>
        <translation>条件の組み合わせ</translation>
    </message>
    <message>
        <source>Whether a file must meet any condition or all of them</source>
        <translation>ファイルがいずれかの条件を満たせばよいか、すべての条件を満たす必要があるか</translation>
    </message>
    <message>
        <source>Add a row for a condition</source>
        <translation>条件の行を追加します</translation>
    </message>
    <message>
        <source>Remove the current row</source>
        <translation>現在の行を削除します</translation>
    </message>
    <message>
        <source>Remove every condition</source>
        <translation>すべての条件を削除します</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>検索結果</translation>
    </message>
    <message>
        <source>The files found with their folder, size and dates; Enter opens the selected file, the Menu key shows its menu</source>
        <translation>見つかったファイルとそのフォルダー、サイズ、日付。Enter で選択したファイルを開き、メニューキーでそのメニューを表示します</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>ツールバー</translation>
    </message>
    <message>
        <source>Search animation</source>
        <translation>検索アニメーション</translation>
    </message>
    <message>
        <source>Moves while a search runs</source>
        <translation>検索中に動きます</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>Entries examined</source>
        <translation>調べた項目</translation>
    </message>
    <message>
        <source>Files found</source>
        <translation>見つかったファイル</translation>
    </message>
    <message>
        <source>Megabytes found</source>
        <translation>見つかったメガバイト</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>進行状況</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>Preview of the hits</source>
        <translation>一致箇所のプレビュー</translation>
    </message>
    <message>
        <source>The lines of the selected file that hold the words</source>
        <translation>選択したファイルのうち語句を含む行</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>(Empty)</source>
        <translation>(空)</translation>
    </message>
</context>
<context>
    <name>mirsek::ErrorBox</name>
    <message>
        <source>The folder %1 does not exist</source>
        <translation>フォルダー %1 は存在しません</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>フォルダー %1 を読み取れません: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 はフォルダーではありません</translation>
    </message>
    <message>
        <source>Cannot find the working folder for %1</source>
        <translation>%1 の作業フォルダーが見つかりません</translation>
    </message>
    <message>
        <source>Length of text to be found must be 255 characters or less</source>
        <translation>検索するテキストは 255 文字以下にしてください</translation>
    </message>
    <message>
        <source>A folder to skip is given by its name, without &quot;/&quot;: %1</source>
        <translation>スキップするフォルダーは「/」を付けずに名前で指定します: %1</translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1 (at position %2)</source>
        <translation>正規表現が正しくありません: %1 (位置 %2)</translation>
    </message>
    <message>
        <source>The words cannot be prepared: %1</source>
        <translation>語句を準備できません: %1</translation>
    </message>
    <message>
        <source>No program was given.</source>
        <translation>プログラムが指定されていません。</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; was not found.</source>
        <translation>プログラム「%1」が見つかりません。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started in %2: %3</source>
        <translation>「%1」を %2 で起動できませんでした: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be started: %2</source>
        <translation>「%1」を起動できませんでした: %2</translation>
    </message>
    <message>
        <source>The application &quot;%1&quot; is not installed.</source>
        <translation>アプリケーション「%1」はインストールされていません。</translation>
    </message>
    <message>
        <source>The desktop entry of &quot;%1&quot; has an Exec line that cannot be read.</source>
        <translation>「%1」のデスクトップエントリーには読み取れない Exec 行があります。</translation>
    </message>
    <message>
        <source>No file was given to &quot;%1&quot;.</source>
        <translation>「%1」にファイルが渡されませんでした。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not apply to the selected files.</source>
        <translation>「%1」は選択したファイルには使えません。</translation>
    </message>
    <message>
        <source>The Exec line of %1 cannot be read.</source>
        <translation>%1 の Exec 行を読み取れません。</translation>
    </message>
    <message>
        <source>The Exec line of %1 names no program.</source>
        <translation>%1 の Exec 行にプログラムがありません。</translation>
    </message>
    <message>
        <source>Could not open &quot;%1&quot;.</source>
        <translation>「%1」を開けませんでした。</translation>
    </message>
    <message>
        <source>Could not choose an application for &quot;%1&quot;.</source>
        <translation>「%1」のアプリケーションを選べませんでした。</translation>
    </message>
    <message>
        <source>Could not show the folder of &quot;%1&quot;.</source>
        <translation>「%1」のフォルダーを表示できませんでした。</translation>
    </message>
    <message>
        <source>Could not show the properties of &quot;%1&quot;.</source>
        <translation>「%1」のプロパティを表示できませんでした。</translation>
    </message>
    <message>
        <source>No application is selected.</source>
        <translation>アプリケーションが選択されていません。</translation>
    </message>
    <message>
        <source>No application is registered to open &quot;%1&quot; (%2).</source>
        <translation>「%1」(%2) を開くアプリケーションが登録されていません。</translation>
    </message>
    <message>
        <source>Nothing on this desktop could open &quot;%1&quot;.</source>
        <translation>このデスクトップには「%1」を開けるものがありませんでした。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be moved to the trash: %2</source>
        <translation>「%1」をゴミ箱に移動できませんでした: %2</translation>
    </message>
    <message>
        <source>A file name cannot be empty.</source>
        <translation>ファイル名を空にすることはできません。</translation>
    </message>
    <message>
        <source>%1 cannot be used as a file name.</source>
        <translation>%1 はファイル名として使えません。</translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot;: %1.</source>
        <translation>ファイル名に「/」は使えません: %1。</translation>
    </message>
    <message>
        <source>A file name cannot contain a NUL character.</source>
        <translation>ファイル名に NUL 文字は使えません。</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2: %3.</source>
        <translation>%1 の名前を %2 に変更できません: %3。</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: it is not a regular file.</source>
        <translation>検索結果を %1 に保存できません: 通常のファイルではありません。</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: the file could not be written.</source>
        <translation>検索結果を %1 に保存できません: ファイルを書き込めませんでした。</translation>
    </message>
    <message>
        <source>Unable to save the search to %1: %2.</source>
        <translation>検索結果を %1 に保存できません: %2。</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>%1 に書き込めません</translation>
    </message>
    <message>
        <source>Error creating system registry entry %1: %2</source>
        <translation>システムレジストリのエントリー %1 の作成中にエラーが発生しました: %2</translation>
    </message>
    <message>
        <source>The registry key %1 could not be removed: %2</source>
        <translation>レジストリキー %1 を削除できませんでした: %2</translation>
    </message>
    <message>
        <source>A call to an OS function failed</source>
        <translation>OS の関数の呼び出しに失敗しました</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>不明なエラー</translation>
    </message>
    <message>
        <source>System Error.  Code: %1.
%2</source>
        <translation>システムエラー。コード: %1。
%2</translation>
    </message>
    <message>
        <source>Type the command to open the file with.</source>
        <translation>ファイルを開くコマンドを入力してください。</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be read: %2</source>
        <translation>コマンド「%1」を読み取れません: %2</translation>
    </message>
    <message>
        <source>The command &quot;%1&quot; cannot be started: %2</source>
        <translation>コマンド「%1」を起動できません: %2</translation>
    </message>
    <message>
        <source>The search ended on an error</source>
        <translation>検索はエラーで終了しました</translation>
    </message>
    <message>
        <source>Nothing on this desktop could show &quot;%1&quot;.</source>
        <translation>このデスクトップには「%1」を表示できるものがありませんでした。</translation>
    </message>
</context>
<context>
    <name>mirsek::ItemMenu</name>
    <message>
        <source>&amp;Open</source>
        <translation>開く(&amp;O)</translation>
    </message>
    <message>
        <source>Other &amp;Application...</source>
        <translation>その他のアプリケーション(&amp;A)…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Copy &amp;Location</source>
        <translation>場所をコピー(&amp;L)</translation>
    </message>
    <message>
        <source>Rena&amp;me...</source>
        <translation>名前の変更(&amp;M)…</translation>
    </message>
    <message>
        <source>Open Containing &amp;Folder</source>
        <translation>このフォルダーを開く(&amp;F)</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>プロパティ(&amp;R)</translation>
    </message>
    <message>
        <source>Open &amp;With</source>
        <translation>アプリケーションで開く(&amp;W)</translation>
    </message>
    <message>
        <source>No Common Application</source>
        <translation>共通のアプリケーションはありません</translation>
    </message>
    <message>
        <source>Mo&amp;ve to Trash</source>
        <translation>ゴミ箱に移動(&amp;V)</translation>
    </message>
</context>
<context>
    <name>mirsek::Preview</name>
    <message>
        <source>This is a folder now, not a file: nothing to show.</source>
        <translation>これは現在ファイルではなくフォルダーです。表示するものはありません。</translation>
    </message>
    <message>
        <source>This is a FIFO now, not a file: nothing to show.</source>
        <extracomment>A FIFO: a named pipe</extracomment>
        <translation>これは現在ファイルではなく FIFO です。表示するものはありません。</translation>
    </message>
    <message>
        <source>This is a socket now, not a file: nothing to show.</source>
        <translation>これは現在ファイルではなくソケットです。表示するものはありません。</translation>
    </message>
    <message>
        <source>This is a device now, not a file: nothing to show.</source>
        <translation>これは現在ファイルではなくデバイスです。表示するものはありません。</translation>
    </message>
    <message>
        <source>This is not a regular file now: nothing to show.</source>
        <translation>これは現在通常のファイルではありません。表示するものはありません。</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now in its first %L2 MB.</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 how many megabytes of it were searched</extracomment>
        <translation>
            <numerusform>%L1 バイトのバイナリファイル: 現在、先頭 %L2 MB に一致箇所はありません。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: no hits in the file now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>%L1 バイトのバイナリファイル: 現在、ファイルに一致箇所はありません。</numerusform>
        </translation>
    </message>
    <message>
        <source>No hits in the member now in its first %L1 MB.</source>
        <translation>現在、アーカイブ内のファイルの先頭 %L1 MB に一致箇所はありません。</translation>
    </message>
    <message>
        <source>No hits in the member now.</source>
        <translation>現在、アーカイブ内のファイルに一致箇所はありません。</translation>
    </message>
    <message>
        <source>No hits in the file now in its first %L1 MB.</source>
        <translation>現在、ファイルの先頭 %L1 MB に一致箇所はありません。</translation>
    </message>
    <message>
        <source>No hits in the file now.</source>
        <translation>現在、ファイルに一致箇所はありません。</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now in its first %L1 MB.</source>
        <translation>アーカイブ内のバイナリファイル: 現在、先頭 %L1 MB に一致箇所はありません。</translation>
    </message>
    <message>
        <source>A binary member: no hits in the member now.</source>
        <translation>アーカイブ内のバイナリファイル: 現在、一致箇所はありません。</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now in its first %L1 MB.</source>
        <translation>バイナリファイル: 現在、先頭 %L1 MB に一致箇所はありません。</translation>
    </message>
    <message>
        <source>A binary file: no hits in the file now.</source>
        <translation>バイナリファイル: 現在、ファイルに一致箇所はありません。</translation>
    </message>
    <message>
        <source>A binary member: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the member&apos;s start in bytes, %2 the same in hexadecimal</extracomment>
        <translation>アーカイブ内のバイナリファイル: 最初の一致箇所はオフセット %L1 (0x%2) です。</translation>
    </message>
    <message>
        <source>A binary file: the first hit is at offset %L1 (0x%2).</source>
        <extracomment>%L1 is the hit&apos;s offset from the start of the file&apos;s text in bytes, %2 the same in hexadecimal</extracomment>
        <translation>バイナリファイル: 最初の一致箇所はオフセット %L1 (0x%2) です。</translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes: the first hit is at offset %L2 (0x%3).</source>
        <extracomment>%L1 is the file&apos;s size in bytes, %L2 the hit&apos;s offset from its start, %3 the same in hexadecimal</extracomment>
        <translation>
            <numerusform>%L1 バイトのバイナリファイル: 最初の一致箇所はオフセット %L2 (0x%3) です。</numerusform>
        </translation>
    </message>
    <message>
        <source>more… (further hits after line %L1)</source>
        <extracomment>%L1 is the number of the last line shown</extracomment>
        <translation>続き… (%L1 行目以降にも一致箇所があります)</translation>
    </message>
    <message>
        <source>more…</source>
        <translation>続き…</translation>
    </message>
    <message>
        <source>The member is encrypted: nothing of it can be shown.</source>
        <translation>アーカイブ内のファイルは暗号化されています。内容は一切表示できません。</translation>
    </message>
    <message>
        <source>The file is encrypted: nothing of it can be shown.</source>
        <translation>ファイルは暗号化されています。内容は一切表示できません。</translation>
    </message>
    <message>
        <source>The member was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>アーカイブ内のファイルは解凍爆弾対策の上限までしか読み込まれていません (%1)。</translation>
    </message>
    <message>
        <source>The file was read only up to the limit against decompression bombs (%1).</source>
        <extracomment>%1 is the limit that was reached, for instance &quot;more than 1024 MiB uncompressed&quot;</extracomment>
        <translation>ファイルは解凍爆弾対策の上限までしか読み込まれていません (%1)。</translation>
    </message>
    <message>
        <source>The member is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>アーカイブ内のファイルは破損しています。破損箇所まで読み込みました (%1)。</translation>
    </message>
    <message>
        <source>The file is damaged: it was read up to the damage (%1).</source>
        <extracomment>%1 is the reader&apos;s reason, for instance &quot;truncated input&quot;</extracomment>
        <translation>ファイルは破損しています。破損箇所まで読み込みました (%1)。</translation>
    </message>
    <message>
        <source>The member can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>アーカイブ内のファイルを読み取れません: %1。</translation>
    </message>
    <message>
        <source>The file can&apos;t be read: %1.</source>
        <extracomment>%1 is the reader&apos;s or the system&apos;s reason</extracomment>
        <translation>ファイルを読み取れません: %1。</translation>
    </message>
    <message>
        <source>The member is no longer in its archive: nothing to show.</source>
        <translation>このファイルはもうアーカイブ内にありません。表示するものはありません。</translation>
    </message>
    <message>
        <source>The member is empty.</source>
        <translation>アーカイブ内のファイルは空です。</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>ファイルは空です。</translation>
    </message>
    <message>
        <source>A binary member.</source>
        <translation>アーカイブ内のバイナリファイルです。</translation>
    </message>
    <message>
        <source>A binary file.</source>
        <translation>バイナリファイルです。</translation>
    </message>
    <message>
        <source>Letters beyond A to Z are marked only as typed.</source>
        <translation>A～Z 以外の文字は、入力したとおりの形だけが強調表示されます。</translation>
    </message>
    <message>
        <source>The member changed while it was read: nothing to show.</source>
        <translation>アーカイブ内のファイルが読み込み中に変更されました。表示するものはありません。</translation>
    </message>
    <message>
        <source>The file changed while it was read: nothing to show.</source>
        <translation>ファイルが読み込み中に変更されました。表示するものはありません。</translation>
    </message>
    <message>
        <source>more… (the member was searched up to %L1 MB)</source>
        <extracomment>%L1 is a number of megabytes</extracomment>
        <translation>続き… (アーカイブ内のファイルは %L1 MB まで検索しました)</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB)</source>
        <translation>続き… (ファイルは %L1 MB まで検索しました)</translation>
    </message>
    <message>
        <source>The archive is gone: it no longer exists.</source>
        <translation>アーカイブはもうありません。存在しなくなりました。</translation>
    </message>
    <message>
        <source>The file is gone: it no longer exists.</source>
        <translation>ファイルはもうありません。存在しなくなりました。</translation>
    </message>
    <message>
        <source>The archive can&apos;t be read: %1.</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>アーカイブを読み取れません: %1。</translation>
    </message>
    <message numerus="yes">
        <source>The file has changed since the search: %L1 bytes then, %L2 now.</source>
        <extracomment>%L1 is the file&apos;s size in bytes when it was found, %L2 its size now</extracomment>
        <translation>
            <numerusform>ファイルは検索後に変更されました: 当時 %L1 バイト、現在 %L2 バイト。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A binary file of %L1 bytes.</source>
        <extracomment>%L1 is the file&apos;s size in bytes</extracomment>
        <translation>
            <numerusform>%L1 バイトのバイナリファイルです。</numerusform>
        </translation>
    </message>
    <message>
        <source>The file can&apos;t be read.</source>
        <translation>ファイルを読み取れません。</translation>
    </message>
    <message>
        <source>The file shrank while it was read: nothing to show.</source>
        <translation>ファイルが読み込み中に小さくなりました。表示するものはありません。</translation>
    </message>
    <message>
        <source>more… (the file was searched up to %L1 MB of %L2 MB)</source>
        <extracomment>%L1 and %L2 are numbers of megabytes: how far the file was searched, and its size</extracomment>
        <translation>続き… (ファイルは %L2 MB のうち %L1 MB まで検索しました)</translation>
    </message>
</context>
<context>
    <name>mirsek::TConditionsPage</name>
    <message>
        <source>Creation date</source>
        <translation>作成日</translation>
    </message>
    <message>
        <source>Last access date</source>
        <translation>最終アクセス日</translation>
    </message>
    <message>
        <source>Modification date</source>
        <translation>更新日</translation>
    </message>
    <message>
        <source>Size (KB)</source>
        <translation>サイズ (KB)</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>等しい</translation>
    </message>
    <message>
        <source>not equals</source>
        <translation>等しくない</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>より大きい</translation>
    </message>
    <message>
        <source>is smaller than</source>
        <translation>より小さい</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>条件</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>演算子</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>値</translation>
    </message>
    <message>
        <source>Match any (OR)</source>
        <translation>いずれか (OR)</translation>
    </message>
    <message>
        <source>Match all (AND)</source>
        <translation>すべて (AND)</translation>
    </message>
    <message>
        <source>&amp;Add Row</source>
        <translation>行を追加(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Remove row</source>
        <translation>行を削除(&amp;R)</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>すべてクリア</translation>
    </message>
</context>
<context>
    <name>mirsek::TFiltersPage</name>
    <message>
        <source>More file masks, separated by &quot;;&quot;: a name is listed when it matches the General mask or one of these</source>
        <translation>追加のファイルマスク (「;」区切り): 「一般」のマスクまたはこれらのいずれかに一致する名前が表示されます</translation>
    </message>
    <message>
        <source>Folder names or masks, separated by &quot;;&quot;, that the search neither enters nor counts, e.g. .git;node_modules;build</source>
        <translation>検索が入らず数えもしないフォルダー名またはマスク (「;」区切り)。例: .git;node_modules;build</translation>
    </message>
    <message>
        <source>Also &amp;masks:</source>
        <translation>追加のマスク(&amp;M):</translation>
    </message>
    <message>
        <source>S&amp;kip folders:</source>
        <translation>スキップするフォルダー(&amp;K):</translation>
    </message>
    <message>
        <source>Words are a regular e&amp;xpression</source>
        <translation>語句は正規表現(&amp;X)</translation>
    </message>
    <message>
        <source>The words are one regular expression (RE2); ^ and $ match at every line, as in grep -E</source>
        <translation>語句は 1 つの正規表現 (RE2) です。grep -E と同じく、^ と $ は各行で一致します</translation>
    </message>
    <message>
        <source>Match &amp;Unicode letters regardless of case</source>
        <translation>Unicode の文字も大文字と小文字を区別しない(&amp;U)</translation>
    </message>
    <message>
        <source>Without Case Sensitive, letters beyond a to z match in either case as well</source>
        <translation>「大文字と小文字を区別」がオフのとき、a〜z 以外の文字も大文字と小文字を区別せずに一致します</translation>
    </message>
    <message>
        <source>Search inside compressed files and &amp;archives</source>
        <translation>圧縮ファイルとアーカイブの中も検索(&amp;A)</translation>
    </message>
    <message>
        <source>Compressed files (gzip, bzip2, xz, zstd, lz4) are searched decompressed, and the files in zip, tar, 7z, cpio, ar and ISO archives like files of their own</source>
        <translation>圧縮ファイル (gzip、bzip2、xz、zstd、lz4) は展開して検索し、zip、tar、7z、cpio、ar、ISO アーカイブ内のファイルはそれぞれ個別のファイルとして検索します</translation>
    </message>
    <message>
        <source>Search inside &amp;documents (PDF, OpenDocument, Office)</source>
        <translation>文書の中も検索 (PDF、OpenDocument、Office)(&amp;D)</translation>
    </message>
    <message>
        <source>The text of PDF, OpenDocument and Office files is searched as a reader sees it</source>
        <translation>PDF、OpenDocument、Office ファイルのテキストを、読む人が見るとおりに検索します</translation>
    </message>
</context>
<context>
    <name>mirsek::TOpenWithDialog</name>
    <message>
        <source>Open With</source>
        <translation>アプリケーションで開く</translation>
    </message>
    <message>
        <source>No application is registered for %1 (%2). Choose one, or type a command:</source>
        <translation>%1 (%2) に登録されたアプリケーションはありません。選択するか、コマンドを入力してください:</translation>
    </message>
    <message>
        <source>Choose the program to open &quot;%1&quot; with:</source>
        <translation>「%1」を開くプログラムを選択してください:</translation>
    </message>
    <message>
        <source>&amp;Command:</source>
        <translation>コマンド(&amp;C):</translation>
    </message>
    <message>
        <source>A program and its options; the file comes last</source>
        <translation>プログラムとそのオプション。ファイルは最後に置かれます</translation>
    </message>
    <message>
        <source>Run in a &amp;terminal</source>
        <translation>端末で実行(&amp;T)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>その他…</translation>
    </message>
    <message>
        <source>Choose a program</source>
        <translation>プログラムを選択</translation>
    </message>
</context>
<context>
    <name>mirsek::TPreviewPane</name>
    <message>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>The file can&apos;t be shown: %1</source>
        <extracomment>%1 is the reason, as the system gives it</extracomment>
        <translation>ファイルを表示できません: %1</translation>
    </message>
</context>
<context>
    <name>mirsek::TPropertiesDialog</name>
    <message numerus="yes">
        <source>%L1 bytes</source>
        <extracomment>%L1 is the size in bytes</extracomment>
        <translation>
            <numerusform>%L1 バイト</numerusform>
        </translation>
    </message>
    <message>
        <source>Properties of %1</source>
        <extracomment>%1 is the file&apos;s name</extracomment>
        <translation>%1 のプロパティ</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名前:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>フォルダー:</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>エラー:</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>ファイルを読み取れませんでした: %1</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>種類:</translation>
    </message>
    <message>
        <source>Broken link</source>
        <translation>壊れたリンク</translation>
    </message>
    <message>
        <source>Link target:</source>
        <translation>リンク先:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>サイズ:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>更新日時:</translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation>アクセス日時:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>作成日時:</translation>
    </message>
    <message>
        <source>Not recorded by the file system</source>
        <translation>ファイルシステムに記録されていません</translation>
    </message>
    <message>
        <source>Permissions:</source>
        <translation>アクセス権:</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>所有者:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>グループ:</translation>
    </message>
</context>
<context>
    <name>mirsek::TResultModel</name>
    <message>
        <source>Filename</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Date last modified</source>
        <translation>更新日時</translation>
    </message>
    <message>
        <source>Date last accessed</source>
        <translation>アクセス日時</translation>
    </message>
    <message>
        <source>Date created</source>
        <translation>作成日時</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Copyright © the Mirsek developers.</source>
        <translation>Copyright © Mirsek の開発者</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>“Find the file, then the word in it.”</source>
        <translation>「ファイルを見つけ、次にその中の語を。」</translation>
    </message>
    <message>
        <source>Free software under the MIT License.</source>
        <translation>MIT ライセンスのフリーソフトウェアです。</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmIndexSettings</name>
    <message>
        <source>Index Settings</source>
        <translation>インデックスの設定</translation>
    </message>
    <message>
        <source>&amp;Folders to index:</source>
        <translation>インデックスするフォルダー(&amp;F):</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>追加(&amp;A)…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>削除(&amp;R)</translation>
    </message>
    <message>
        <source>Count &amp;hidden entries (names beginning with a dot)</source>
        <translation>隠しエントリーを含める（ドットで始まる名前）(&amp;H)</translation>
    </message>
    <message>
        <source>Other file systems are left out unless they are named here.</source>
        <translation>ここに指定しない限り、他のファイルシステムは除外されます。</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>フォルダーを選択:</translation>
    </message>
    <message>
        <source>&amp;Leave out these folders (names or masks, separated by ;):</source>
        <translation>除外するフォルダー（名前またはマスク、; で区切る）(&amp;L):</translation>
    </message>
</context>
<context>
    <name>mirsek::TfrmMain</name>
    <message>
        <source>Start Search</source>
        <translation>検索を開始</translation>
    </message>
    <message>
        <source>Pause search</source>
        <translation>検索を一時停止</translation>
    </message>
    <message>
        <source>Clear the current screen</source>
        <translation>現在の画面をクリア</translation>
    </message>
    <message>
        <source>What is this about?</source>
        <translation>これは何?</translation>
    </message>
    <message>
        <source>Open a file with the default viewer</source>
        <translation>既定のビューアーでファイルを開く</translation>
    </message>
    <message>
        <source>Choose the program to open selection with...</source>
        <translation>選択項目を開くプログラムを選びます…</translation>
    </message>
    <message>
        <source>Opens the folder of current selected item</source>
        <translation>選択した項目のフォルダーを開きます</translation>
    </message>
    <message>
        <source>Show properties of selected file</source>
        <translation>選択したファイルのプロパティを表示</translation>
    </message>
    <message>
        <source>Registers the Mirsek ShellHook</source>
        <translation>Mirsek の ShellHook を登録します</translation>
    </message>
    <message>
        <source>Unregisters Mirsek Shell services</source>
        <translation>Mirsek のシェルサービスの登録を解除します</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>ツールバー</translation>
    </message>
    <message>
        <source>Search for:</source>
        <translation>検索対象:</translation>
    </message>
    <message>
        <source>File&amp;mask:</source>
        <translation>マスク(&amp;M):</translation>
    </message>
    <message>
        <source>Select a directory:</source>
        <translation>フォルダーを選択:</translation>
    </message>
    <message>
        <source>Fol&amp;ders:</source>
        <translation>フォルダー(&amp;D):</translation>
    </message>
    <message>
        <source>Search &amp;subfolders</source>
        <translation>サブフォルダーも検索(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Words:</source>
        <translation>語句(&amp;W):</translation>
    </message>
    <message>
        <source>-- PAUSED --</source>
        <translation>-- 一時停止中 --</translation>
    </message>
    <message>
        <source>Show the hits of the selected file</source>
        <translation>選択したファイルの一致箇所を表示</translation>
    </message>
    <message>
        <source>Save the list as a table for a spreadsheet</source>
        <translation>一覧を表計算用の表として保存</translation>
    </message>
    <message>
        <source>Copy the selected file</source>
        <translation>選択したファイルをコピー</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>Tab-separated values (*.tsv)</source>
        <translation>タブ区切り (*.tsv)</translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)</source>
        <translation>カンマ区切り (*.csv)</translation>
    </message>
    <message>
        <source>Save Search</source>
        <translation>検索結果を保存</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>一般(&amp;G)</translation>
    </message>
    <message>
        <source>File C&amp;onditions</source>
        <translation>ファイル条件(&amp;O)</translation>
    </message>
    <message>
        <source>F&amp;ilters</source>
        <translation>フィルター(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>開始(&amp;S)</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>停止(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>一時停止(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>クリア(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>バージョン情報(&amp;A)…</translation>
    </message>
    <message>
        <source>&amp;Open selected...</source>
        <translation>選択項目を開く(&amp;O)…</translation>
    </message>
    <message>
        <source>Open selected &amp;with...</source>
        <translation>選択項目をアプリケーションで開く(&amp;W)…</translation>
    </message>
    <message>
        <source>Open &amp;folder...</source>
        <translation>フォルダーを開く(&amp;F)…</translation>
    </message>
    <message>
        <source>File P&amp;roperties...</source>
        <translation>ファイルのプロパティ(&amp;R)…</translation>
    </message>
    <message>
        <source>Re&amp;gister ShellHook</source>
        <translation>ShellHook を登録(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Unregister ShellHook</source>
        <translation>ShellHook の登録を解除(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>ウィンドウを閉じる</translation>
    </message>
    <message>
        <source>&amp;Save Search....</source>
        <translation>検索結果を保存(&amp;S)…</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>Sear&amp;ch</source>
        <translation>検索(&amp;C)</translation>
    </message>
    <message>
        <source>Whole wo&amp;rds</source>
        <translation>単語単位(&amp;R)</translation>
    </message>
    <message>
        <source>C&amp;ase Sensitive</source>
        <translation>大文字と小文字を区別(&amp;A)</translation>
    </message>
    <message>
        <source>Match an&amp;y</source>
        <translation>いずれかの語句(&amp;Y)</translation>
    </message>
    <message>
        <source>Match a&amp;ll</source>
        <translation>すべての語句(&amp;L)</translation>
    </message>
    <message>
        <source>Match E&amp;xactly</source>
        <translation>完全一致(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>プレビュー(&amp;P)</translation>
    </message>
    <message>
        <source>The search thread could not be started: %1</source>
        <translation>検索スレッドを開始できませんでした: %1</translation>
    </message>
    <message>
        <source>&amp;Instant search</source>
        <translation>インスタント検索(&amp;I)</translation>
    </message>
    <message>
        <source>Filter an index of your files as you type the mask</source>
        <translation>マスクの入力に合わせてファイルのインデックスを絞り込みます</translation>
    </message>
    <message>
        <source>&amp;Index Settings...</source>
        <translation>インデックスの設定(&amp;I)…</translation>
    </message>
    <message>
        <source>Choose the folders the instant search indexes</source>
        <translation>インスタント検索がインデックスするフォルダーを選びます</translation>
    </message>
    <message>
        <source>The index does not cover %1</source>
        <translation>インデックスは %1 を含みません</translation>
    </message>
    <message>
        <source>The index cannot be used: %1</source>
        <translation>インデックスを使用できません: %1</translation>
    </message>
    <message>
        <source>Bringing the index of your files up to date...</source>
        <translation>ファイルのインデックスを更新しています…</translation>
    </message>
    <message>
        <source>Index of %1 names, up to date at %2</source>
        <translation>%1 件の名前のインデックス、%2 時点で最新</translation>
    </message>
    <message>
        <source>no live updates: %1</source>
        <translation>ライブ更新なし: %1</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit of %1 watched folders is reached</source>
        <translation>ライブ更新は一部のみ: 監視フォルダー数のシステム上限 %1 に達しました</translation>
    </message>
    <message>
        <source>live updates partial: the system&apos;s limit on watched folders is reached</source>
        <translation>ライブ更新は一部のみ: 監視フォルダー数のシステム上限に達しました</translation>
    </message>
    <message>
        <source>live updates partial: changes came too fast to follow, so the index was read again</source>
        <translation>ライブ更新は一部のみ: 変更が速すぎたため、インデックスを読み直しました</translation>
    </message>
</context>
</TS>
