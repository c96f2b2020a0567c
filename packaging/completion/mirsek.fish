# fish completion for mirsek: each value follows its option after "="; a folder after "--".
complete -c mirsek -f
complete -c mirsek -l dir -r -a '(__fish_complete_directories)' -d 'The folder to search'
complete -c mirsek -l msk -x -d 'One file mask'
complete -c mirsek -l qry -x -d 'Words to find in the files'
complete -c mirsek -l cmd -x -a 'S SW SC SWC W C WC N' -d 'S subfolders, W whole words, C case'
complete -c mirsek -l mtc -x -a 'ANY ALL EXACT' -d 'How the words match'
complete -c mirsek -l run -d 'Start the search at once'
complete -c mirsek -l help -s h -d 'Show the usage'
complete -c mirsek -l version -s V -d 'Show the version'
complete -c mirsek -n 'contains -- -- (commandline -opc)' -a '(__fish_complete_directories)'
