! Reads every numeric record of a TARNO vessel data file list-directed: the
! identifier as an integer and the words after it as reals.  Title records
! (11000, 12000, 20000, 30000, 40000) and the 40100 record are passed over.
! Prints "BAD" and the record for every record that does not read, and
! "RECORDS" with the number of records read.
program tarno_records_oracle
  implicit none
  character(len=512) :: line, name
  integer :: ios, id, n, i, nread
  real :: v(20)
  logical :: inword
  call get_command_argument(1, name)
  open (10, file=trim(name), status='old', action='read')
  nread = 0
  do
    read (10, '(A)', iostat=ios) line
    if (ios /= 0) exit
    read (line(1:5), *, iostat=ios) id
    if (ios /= 0) then
      print '(A,A)', 'BAD ', trim(line)
      cycle
    end if
    if (id == 11000 .or. id == 12000 .or. id == 20000 .or. id == 30000 .or. id == 40000 .or. id == 40100) cycle
    n = 0
    inword = .false.
    do i = 1, len_trim(line)
      if (line(i:i) /= ' ' .and. .not. inword) n = n + 1
      inword = line(i:i) /= ' '
    end do
    read (line, *, iostat=ios) id, (v(i), i = 1, n - 1)
    if (ios /= 0 .or. index(line, '*') > 0) then
      print '(A,A)', 'BAD ', trim(line)
    else
      nread = nread + 1
    end if
  end do
  print '(A,I0)', 'RECORDS ', nread
end program tarno_records_oracle
