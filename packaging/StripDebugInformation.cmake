# Run by CPack over the files it is about to package: the programs lose their debug information
# but keep their symbol tables, from which the diagnostic log's stack traces name our functions.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_VARTYPES_BINDIR}/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_VARTYPES_STRIP}" --strip-debug "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
