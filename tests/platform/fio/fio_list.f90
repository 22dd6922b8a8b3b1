! List-directed input as gfortran reads it.  Arguments: the input file and
! the item list ("mix", "reals" or "ints").  Items start with sentinel
! values so that null values and "/" show.  Prints the iostat, the items
! (list-directed) and the next record read after the list.
program fio_list
  implicit none
  character(len=200) :: file, items, line
  integer :: ios, ios2, i1, i2, k(4)
  real :: r1, r(6)
  real(8) :: d1
  character(len=8) :: c1
  logical :: l1
  call get_command_argument(1, file)
  call get_command_argument(2, items)
  i1 = -999; i2 = -999; k = -999
  r1 = -9.5; r = -9.5; d1 = -9.25d0
  c1 = 'unset'; l1 = .false.
  open (10, file=trim(file), status='old')
  select case (trim(items))
  case ('mix')
    read (10, *, iostat=ios) i1, r1, d1, c1, l1, i2
  case ('reals')
    read (10, *, iostat=ios) r
  case ('ints')
    read (10, *, iostat=ios) k
  end select
  write (*, '(A,I0)') 'S ', ios
  select case (trim(items))
  case ('mix')
    write (*, *) i1, r1, d1, c1, l1, i2
  case ('reals')
    write (*, *) r
  case ('ints')
    write (*, *) k
  end select
  read (10, '(A)', iostat=ios2) line
  if (ios2 == 0) then
    write (*, '(A,A)') 'N ', trim(line)
  else
    write (*, '(A)') 'N none'
  end if
end program fio_list
