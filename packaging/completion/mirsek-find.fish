# fish completion for mirsek-find: each value follows its option after "=" or as the next
# argument.
complete -c mirsek-find -f
complete -c mirsek-find -l dir -r -a '(__fish_complete_directories)' -d 'The folder to search'
complete -c mirsek-find -l msk -x -d 'One file mask'
complete -c mirsek-find -l qry -x -d 'Words to find in the files'
complete -c mirsek-find -l cmd -x -a 'S SW SC SWC W C WC N' -d 'S subfolders, W whole words, C case'
complete -c mirsek-find -l mtc -x -a 'ANY ALL EXACT' -d 'How the words match'
complete -c mirsek-find -l also-msk -x -d 'More file masks, separated by ;'
complete -c mirsek-find -l skip-dir -x -d 'Folders to skip, separated by ;'
complete -c mirsek-find -l regex -d 'The words are one regular expression'
complete -c mirsek-find -l unicode-case -d 'Letters beyond a-z regardless of case'
complete -c mirsek-find -l threads -x -d 'Threads that examine files'
complete -c mirsek-find -l print0 -s 0 -d 'End each path with a NUL byte'
complete -c mirsek-find -l rows -d 'Print the row texts instead of the path'
complete -c mirsek-find -l no-messages -s s -d 'Name no file or folder that cannot be read'
complete -c mirsek-find -l help -s h -d 'Show the usage'
complete -c mirsek-find -l version -s V -d 'Show the version'
